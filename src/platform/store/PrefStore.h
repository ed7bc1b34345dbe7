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
// When the file cannot be opened, read or written (missing folder, damaged file, full disk) the
// store says so in the debug log and keeps working in memory; the file itself is left untouched,
// and writes that failed are tried again on the next Save.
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

    // Every change is already committed; Save retries writes that failed and folds the
    // write-ahead log back into the main file.
    void Save();

    // True while changes reach the file (false for a memory store or after a failed open).
    bool IsPersistent() const;
    // True when some change has not reached the file yet (a write failed and Save has not caught up).
    bool HasUnsavedChanges() const;
    const std::string& Path() const { return path_; }

private:
    struct Connection;

    PrefStore();
    void Put(const std::string& key, Value value);
    bool WriteKey(const std::string& key);
    void Flush();

    std::string path_;
    std::unordered_map<std::string, Value> values_;
    std::unique_ptr<Connection> db_;
    std::unordered_set<std::string> unsaved_;
    bool wipeUnsaved_ = false;
    int batchDepth_ = 0;
};
