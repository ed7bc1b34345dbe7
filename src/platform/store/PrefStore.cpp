#include "platform/store/PrefStore.h"

#include "platform/engine/Debug.h"
#include "platform/engine/PercentEncoding.h"
#include "platform/engine/Workers.h"

#include <sqlite3.h>

#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace {

// The stored type of a row; kept in its own column so that a value never changes type on the way
// through SQLite (an integral float stays a float).
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return Statement(stmt);
}

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Reads every row into `values`. Rows whose stored type and value disagree are skipped with a
// warning; a read error stops the load and returns false, keeping what was read before it.
bool LoadAll(sqlite3* db, std::unordered_map<std::string, PrefStore::Value>& values,
             const std::string& path) {
    Statement select = Prepare(db, "SELECT key, type, value FROM prefs");
    if (!select) return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        const int type = sqlite3_column_int(s, 1);
        const int column = sqlite3_column_type(s, 2);
        if (type == kInt && column == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values[key] = static_cast<int>(v);
                continue;
            }
        } else if (type == kFloat && (column == SQLITE_FLOAT || column == SQLITE_INTEGER)) {
            values[key] = static_cast<float>(sqlite3_column_double(s, 2));
            continue;
        } else if (type == kFloat && column == SQLITE_NULL) {
            // SQLite keeps NaN as NULL.
            values[key] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (type == kString && column == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            values[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
            continue;
        }
        Debug::LogWarning("PlayerPrefs: ignored damaged entry \"" + key + "\" in \"" + path + "\"");
    }
    return rc == SQLITE_DONE;
}

// The prefs table has the three columns this store reads and writes.
bool HasOurLayout(sqlite3* db) {
    Statement info = Prepare(db, "PRAGMA table_info(prefs)");
    if (!info) return false;
    int found = 0;
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
        const std::string column = name ? name : "";
        found += column == "key" || column == "type" || column == "value";
    }
    return found == 3;
}

// The whole check, not the quick one: an index that no longer matches its table passes the quick
// check yet fails every write. A store of a few hundred keys checks in well under a millisecond.
bool PagesHoldTogether(sqlite3* db) {
    Statement check = Prepare(db, "PRAGMA integrity_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    return first && std::string(first) == "ok";
}

// As many pages as SQLite lets its log grow before folding it back by itself.
constexpr int kCheckpointPages = 1000;

// Folds the write-ahead log back into the file on the file-sync thread, through a connection of
// its own: a checkpoint syncs the disk, which no frame should wait for, and a passive one never
// holds up the main connection's commits. Every commit is already in the log, which survives the
// process being killed; the checkpoint only keeps the log short.
struct Checkpointer {
    std::string path;
    Db db;                       // opened and used on the sync thread only
    std::atomic<bool> queued{false};
    std::mutex mutex;
    std::string failure;         // for the main thread to log

    static void Request(const std::shared_ptr<Checkpointer>& self) {
        if (self->queued.exchange(true)) return;
        Workers::FileSync().Detach([self] {
            self->queued = false;
            self->Run();
        });
    }
    void Run() {
        if (!db) {
            sqlite3* raw = nullptr;
            const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
            db.reset(raw);
            if (rc != SQLITE_OK) {
                Fail(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
                db.reset();
                return;
            }
            sqlite3_busy_timeout(db.get(), 200);
        }
        if (sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
            Fail(sqlite3_errmsg(db.get()));
        }
    }
    void Fail(const std::string& why) {
        std::lock_guard lock(mutex);
        failure = why;
    }
    std::string TakeFailure() {
        std::lock_guard lock(mutex);
        return std::exchange(failure, {});
    }
};

// After each commit on the main connection: a long log is folded back off the frame.
int OnCommit(void* checkpointer, sqlite3*, const char*, int pages) {
    if (pages >= kCheckpointPages) Checkpointer::Request(*static_cast<std::shared_ptr<Checkpointer>*>(checkpointer));
    return SQLITE_OK;
}

} // namespace

struct PrefStore::Connection {
    std::shared_ptr<Checkpointer> checkpointer;  // first in, last out: the commit hook points at it
    Db db;
    Statement upsert;
    Statement erase;
    Statement eraseAll;

    std::string Error() const { return sqlite3_errmsg(db.get()); }
};

PrefStore::PrefStore() = default;
PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;
PrefStore::~PrefStore() = default;

PrefStore PrefStore::InMemory() { return PrefStore(); }

namespace {

bool Writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// A file name as an SQLite URI path: everything but unreserved characters and "/" percent-encoded.
std::string UriPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return PercentEncodePath((ec ? std::filesystem::path(path) : full).string());
}

// The file is not an SQLite database, its pages do not hold together, or SQLite cannot use it at
// all (a format it does not know): what the file holds is nothing this store can go on with.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR || primary == SQLITE_FORMAT;
}

// "PlayerPrefs.sqlite" -> "PlayerPrefs.sqlite.damaged-20261226-153000" (a number added if taken).
std::string SetAsideName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = path + ".damaged-" + stamp;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec); ++n) name = path + ".damaged-" + stamp + "-" + std::to_string(n);
    return name;
}

} // namespace

PrefStore PrefStore::Open(const std::string& path) {
    if (path.empty()) return PrefStore();
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    // Without write access to the file and its folder SQLite cannot take part in the write-ahead
    // log, and a normal open would read nothing: such a store is read as it stands.
    if (exists && (!Writable(path) || !Writable(FolderOf(path)))) return OpenReadOnly(path);

    int failure = SQLITE_OK;
    PrefStore store = OpenWritable(path, failure);
    if (!store.IsPersistent() && std::filesystem::is_regular_file(path, ec) && !IsDamage(failure) && store.values_.empty()) {
        // Cannot be written now (a full disk): the saved values are still the player's for this run,
        // and what the run changes is written once the file can be written again.
        return OpenReadOnly(path);
    }
    if (store.IsPersistent() || !exists || !IsDamage(failure)) return store;

    // A damaged file would make every later start play on a profile that is never saved. It is
    // kept beside the store under a name with the time, for whoever wants to recover it, and the
    // game goes on with a new store that is saved.
    const std::string kept = SetAsideName(path);
    std::filesystem::rename(path, kept, ec);
    if (ec) {
        Debug::LogError("PlayerPrefs: cannot move the damaged \"" + path + "\" aside (" + ec.message() +
                        "); preferences are kept in memory only for this run");
        return store;
    }
    for (const char* companion : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(path + companion, ignored)) {
            std::filesystem::rename(path + companion, kept + companion, ignored);
        }
    }
    PrefStore fresh = OpenWritable(path, failure);
    // What could still be read of the damaged file goes on in the new one.
    fresh.BeginBatch();
    for (auto& [key, value] : store.values_) fresh.Put(key, std::move(value));
    fresh.EndBatch();
    Debug::LogError("PlayerPrefs: \"" + path + "\" was damaged; it is kept as \"" + kept + "\" and a new store is used" +
                    (store.values_.empty() ? "" : " with the " + std::to_string(store.values_.size()) + " values it still gave") +
                    (fresh.IsPersistent() ? "" : ", in memory only"));
    fresh.setAside_ = kept;
    return fresh;
}

PrefStore PrefStore::OpenReadOnly(const std::string& path) {
    PrefStore store;
    store.path_ = path;
    store.readOnly_ = true;
    // A clean store has everything in the main file and opens as an unchanging file; one left by a
    // kill keeps the newest values in its write-ahead log, which SQLite reads where the log's index
    // is there too.
    for (const bool immutable : {false, true}) {
        const std::string name = immutable ? "file:" + UriPath(path) + "?immutable=1" : path;
        sqlite3* raw = nullptr;
        const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        Db db(raw);
        std::unordered_map<std::string, Value> values;
        if (rc == SQLITE_OK && LoadAll(db.get(), values, path)) {
            store.values_ = std::move(values);
            Debug::LogWarning("PlayerPrefs: \"" + path +
                              "\" cannot be written; its values are used and nothing is saved until it can be");
            return store;
        }
    }
    Debug::LogError("PlayerPrefs: cannot read \"" + path +
                    "\", which cannot be written either; preferences are kept in memory only for this run");
    return store;
}

PrefStore PrefStore::OpenWritable(const std::string& path, int& failure, bool report) {
    PrefStore store;
    store.path_ = path;
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    failure = openRc;
    auto fail = [&](const std::string& why) {
        if (db && failure == SQLITE_OK) failure = sqlite3_extended_errcode(db.get());
        if (report) {
            Debug::LogError("PlayerPrefs: cannot use \"" + path + "\" (" + why +
                            "); preferences are kept in memory until it can be written");
        }
        return std::move(store);
    };
    if (openRc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(openRc));

    sqlite3_busy_timeout(db.get(), 200);
    sqlite3_extended_result_codes(db.get(), 1);
    const bool writable = sqlite3_db_readonly(db.get(), "main") == 0 &&
                          Exec(db.get(), "PRAGMA journal_mode=WAL") &&
                          Exec(db.get(), "PRAGMA synchronous=NORMAL") &&
                          Exec(db.get(),
                               "CREATE TABLE IF NOT EXISTS prefs ("
                               " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    const int writeRc = writable ? SQLITE_OK : sqlite3_extended_errcode(db.get());
    const std::string writeError = writable ? "" : sqlite3_errmsg(db.get());
    // A file of another layout (an older or foreign "prefs" table) is damage as well: nothing of
    // it can be read as preferences, and writing into it would fail on every set.
    if (writable && !HasOurLayout(db.get())) {
        failure = SQLITE_CORRUPT;
        return fail("its table has another layout");
    }
    // An unwritable but readable file still gives its values for this run.
    const bool loaded = LoadAll(db.get(), store.values_, path);
    if (!writable) {
        failure = writeRc;
        return fail(writeError.empty() || writeError == "not an error" ? "read-only" : writeError);
    }
    if (!loaded) return fail(sqlite3_errmsg(db.get()));
    // Damage in pages that only a write reaches would fail every later set: it is found now.
    if (!PagesHoldTogether(db.get())) {
        failure = SQLITE_CORRUPT;
        return fail("its pages do not hold together");
    }

    auto conn = std::make_unique<Connection>();
    conn->upsert = Prepare(db.get(), "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    conn->erase = Prepare(db.get(), "DELETE FROM prefs WHERE key = ?1");
    conn->eraseAll = Prepare(db.get(), "DELETE FROM prefs");
    if (!conn->upsert || !conn->erase || !conn->eraseAll) return fail(sqlite3_errmsg(db.get()));
    // Checkpoints (the only disk syncs) run on the sync thread, never inside a set.
    conn->checkpointer = std::make_shared<Checkpointer>();
    conn->checkpointer->path = path;
    Exec(db.get(), "PRAGMA wal_autocheckpoint=0");
    sqlite3_wal_hook(db.get(), &OnCommit, &conn->checkpointer);
    conn->db = std::move(db);
    store.db_ = std::move(conn);
    return store;
}

std::string PrefStore::KeepCopy() const {
    if (path_.empty()) return {};
    const std::string kept = SetAsideName(path_);
    std::error_code ec;
    if (db_) {
        // Through SQLite, so that the copy holds what is committed, also what is still in the log.
        sqlite3* raw = nullptr;
        sqlite3_open_v2(kept.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Db copy(raw);
        sqlite3_backup* backup = copy ? sqlite3_backup_init(copy.get(), "main", db_->db.get(), "main") : nullptr;
        const bool done = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        if (backup) sqlite3_backup_finish(backup);
        const bool closed = copy && sqlite3_close(copy.release()) == SQLITE_OK;
        if (done && closed) return kept;
        Debug::LogError("PlayerPrefs: cannot copy \"" + path_ + "\" to \"" + kept + "\"");
        std::filesystem::remove(kept, ec);
        return {};
    }
    if (!std::filesystem::exists(path_, ec)) return {};
    if (!std::filesystem::copy_file(path_, kept, ec)) {
        Debug::LogError("PlayerPrefs: cannot copy \"" + path_ + "\" to \"" + kept + "\" (" + ec.message() + ")");
        std::filesystem::remove(kept, ec);
        return {};
    }
    if (std::filesystem::exists(path_ + "-wal", ec)) std::filesystem::copy_file(path_ + "-wal", kept + "-wal", ec);
    return kept;
}

bool PrefStore::IsPersistent() const { return db_ != nullptr; }

bool PrefStore::HasUnsavedChanges() const { return !path_.empty() && (wipeUnsaved_ || !unsaved_.empty()); }

bool PrefStore::CannotSave() const { return !path_.empty() && (!db_ || HasUnsavedChanges()); }

bool PrefStore::Reattach() {
    if (db_ || path_.empty()) return false;
    std::error_code ec;
    if (std::filesystem::exists(path_, ec) && (!Writable(path_) || !Writable(FolderOf(path_)))) return false;
    int failure = SQLITE_OK;
    PrefStore fresh = OpenWritable(path_, failure, false);
    if (!fresh.db_) return false;
    // What this run wiped (a new profile over one it could not read) is kept aside first.
    if (wipeUnsaved_ && !fresh.values_.empty()) {
        const std::string kept = fresh.KeepCopy();
        if (kept.empty()) return false;
        setAside_ = kept;
        Debug::LogError("PlayerPrefs: \"" + path_ + "\" held values this run could not read; they are kept as \"" + kept + "\"");
    }
    db_ = std::move(fresh.db_);
    // A value the run did not change and never had is the file's; every change of the run goes on top.
    for (auto& [key, value] : fresh.values_) {
        if (!wipeUnsaved_ && !unsaved_.count(key) && !values_.count(key)) values_.emplace(key, std::move(value));
    }
    readOnly_ = false;
    Debug::LogWarning("PlayerPrefs: \"" + path_ + "\" can be written again; this run's changes are saved");
    return true;
}

void PrefStore::SetInt(const std::string& key, int value) { Put(key, value); }
void PrefStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PrefStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0 && !unsaved_.count(key)) return;
    unsaved_.insert(key);
    if (batchDepth_ == 0) Flush();
}

void PrefStore::DeleteAll() {
    values_.clear();
    unsaved_.clear();
    wipeUnsaved_ = true;
    if (batchDepth_ == 0) Flush();
}

void PrefStore::BeginBatch() { ++batchDepth_; }

void PrefStore::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    Flush();
    if (std::exchange(saveAfterBatch_, false)) Save();
}

void PrefStore::Save() {
    // Inside a batch the changes are not complete yet: they are saved when the batch ends.
    if (batchDepth_ > 0) {
        saveAfterBatch_ = true;
        return;
    }
    if (!db_ && !Reattach()) return;
    Flush();
    const std::string failure = db_->checkpointer->TakeFailure();
    if (!failure.empty()) Debug::LogWarning("PlayerPrefs: checkpoint of \"" + path_ + "\" failed: " + failure);
    Checkpointer::Request(db_->checkpointer);
}

void PrefStore::Put(const std::string& key, Value value) {
    values_[key] = std::move(value);
    unsaved_.insert(key);
    if (batchDepth_ == 0) Flush();
}

bool PrefStore::WriteKey(const std::string& key) {
    auto it = values_.find(key);
    sqlite3_stmt* stmt = it == values_.end() ? db_->erase.get() : db_->upsert.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    BindKey(stmt, key);
    if (it != values_.end()) {
        const Value& v = it->second;
        if (const int* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(stmt, 2, kInt);
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            sqlite3_bind_int(stmt, 2, kFloat);
            sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_int(stmt, 2, kString);
            sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    return ok;
}

// Writes every change that has not reached the file yet, in one transaction: the file holds all
// of them or none (a kill half-way through a new profile must not leave half a profile). A failure
// rolls the whole transaction back and keeps every change queued for the next call; one line in
// the log says how many were left behind and why.
void PrefStore::Flush() {
    if (!db_) {
        // A store with a file it cannot write yet keeps every change for when it can (Save).
        if (path_.empty()) {
            unsaved_.clear();
            wipeUnsaved_ = false;
        }
        return;
    }
    if (!wipeUnsaved_ && unsaved_.empty()) return;
    const std::unordered_set<std::string> pending = unsaved_;
    const bool pendingWipe = wipeUnsaved_;
    const bool inTransaction = Exec(db_->db.get(), "BEGIN IMMEDIATE");
    std::string error = inTransaction ? "" : db_->Error();
    size_t failed = 0;
    if (wipeUnsaved_) {
        sqlite3_stmt* stmt = db_->eraseAll.get();
        sqlite3_reset(stmt);
        if (sqlite3_step(stmt) == SQLITE_DONE) {
            wipeUnsaved_ = false;
        } else {
            error = db_->Error();
            ++failed;
        }
        sqlite3_reset(stmt);
    }
    if (!wipeUnsaved_) {
        for (auto it = unsaved_.begin(); it != unsaved_.end();) {
            if (WriteKey(*it)) {
                it = unsaved_.erase(it);
            } else {
                if (error.empty()) error = db_->Error();
                ++failed;
                ++it;
            }
        }
    } else {
        failed += unsaved_.size();
    }
    if (inTransaction) {
        if (failed == 0 && !Exec(db_->db.get(), "COMMIT")) {
            error = db_->Error();
            failed = pending.size() + (pendingWipe ? 1 : 0);
        }
        if (failed > 0) {
            Exec(db_->db.get(), "ROLLBACK");
            unsaved_ = pending;
            wipeUnsaved_ = pendingWipe;
            failed = pending.size() + (pendingWipe ? 1 : 0);
        }
    }
    if (failed > 0) {
        Debug::LogError("PlayerPrefs: could not write " + std::to_string(failed) + " change(s) to \"" + path_ +
                        "\" (" + error + "); they are kept in memory and tried again on Save");
    }
}
