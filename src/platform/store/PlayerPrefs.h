#pragma once
#include <string>
#include <string_view>

class PrefStore;

// The game's preference store, reached from everywhere by key as on the phone: integers, floats
// and strings kept across runs. The app opens the file in the data folder at start (`Open`) and
// closes it at exit; until then, and after a failed open, values live in memory only.
// Every set is committed at once; see PrefStore for what happens when the file misbehaves.
class PlayerPrefs {
public:
    // The store's file name in the persistent data folder.
    static constexpr std::string_view FileName = "PlayerPrefs.sqlite";

    // Opens (creates) the store file, replacing the store in use; an empty path keeps values in memory.
    static void Open(const std::string& path);
    // Saves and closes; later calls work on a fresh store in memory.
    static void Close();
    // True when changes reach a file.
    static bool IsPersistent();
    // Where the damaged store file that the open replaced with a new one was kept; empty when none.
    static std::string SetAsidePath();
    // This run's changes cannot reach the file now (see PrefStore::CannotSave); Save tries again.
    static bool CannotSave();

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // A copy of the store file beside it, named as a damaged file is kept; empty when none was made.
    static std::string KeepCopy();

    // While one is alive, changes are kept and reach the file together, in one commit, when the
    // last one ends (a record of many keys is then never found half-written).
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

private:
    static PrefStore& Store();
};
