#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

// One preference file: typed key -> value pairs in a single SQLite table, each change committed
// the moment it is made, so a value survives the process being killed right after the call.
// PlayerPrefs holds the process's store; tests open a second store on the same file to see
// exactly what reached the disk. Reads come from memory; the file is only written.
// When the file cannot be opened or written (missing folder, full disk) the store says so in the
// debug log and keeps working in memory; the next Save tries again, opening the file anew when
// the open had failed, and writes every change held back. A damaged file, or one whose table has
// another layout, is moved aside (renamed with the time, kept for recovery) and a new file is
// used. A file that cannot be written (read-only folder, full disk) gives its values.
class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;

    // An empty path gives a store that never touches the disk.
    static PrefStore Open(const std::string& path);
    static PrefStore InMemory();

    PrefStore(PrefStore&&) noexcept;
    PrefStore& operator=(PrefStore&&) noexcept;
    ~PrefStore();

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // A key that holds a value of another type reads as absent: the default comes back.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Between these, changes are kept and reach the file together, in one commit, at the last
    // EndBatch (they nest).
    void BeginBatch();
    void EndBatch();

    // Every change is already committed; Save retries writes that failed and has the
    // write-ahead log folded back into the main file on the file-sync thread (the disk sync of a
    // commit happens there, never in a frame).
    // Inside a batch it waits for the batch to end: a batch is one commit.
    void Save();

    // Copies the file as it stands (every committed change) beside it under the name a damaged
    // file gets, and says where; empty when there is no file or it cannot be copied.
    std::string KeepCopy() const;

    // True while changes reach the file (false for a memory store or after a failed open).
    bool IsPersistent() const;
    // True when some change has not reached the file yet (a write failed and Save has not caught up).
    bool HasUnsavedChanges() const;
    // A store with a file that this run's changes cannot reach now (it could not be opened for
    // writing, or a write failed): the player is to be told. Save tries again.
    bool CannotSave() const;
    const std::string& Path() const { return path_; }
    // Opened from a file that cannot be written: values are read, changes stay in memory.
    bool IsReadOnly() const { return readOnly_; }
    // Where the damaged file that this store replaced was moved; empty when none was.
    const std::string& SetAsidePath() const { return setAside_; }

private:
    struct Connection;

    PrefStore();
    static PrefStore OpenReadOnly(const std::string& path);
    // failure: SQLite's code for what went wrong when the store is not persistent.
    static PrefStore OpenWritable(const std::string& path, int& failure, bool report = true);
    // Opens the file again after a failed open, once it can be written; true when it did.
    bool Reattach();
    void Put(const std::string& key, Value value);
    bool WriteKey(const std::string& key);
    void Flush();

    std::string path_;
    std::string setAside_;
    bool readOnly_ = false;
    std::unordered_map<std::string, Value> values_;
    std::unique_ptr<Connection> db_;
    std::unordered_set<std::string> unsaved_;
    bool wipeUnsaved_ = false;
    int batchDepth_ = 0;
    bool saveAfterBatch_ = false;
};
