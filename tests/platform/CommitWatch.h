#pragma once
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace enginetest {

// What a kill after any statement of the preference store would leave: every connection opened
// while a watch lives calls back when a statement has run, and the callback reads what the file
// then holds (what is committed) through a connection of its own. Open the store after the watch.
class CommitWatch {
public:
    using State = std::map<std::string, std::string>;

    explicit CommitWatch(std::string path) : path_(std::move(path)) {
        watch_ = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&CommitWatch::OnOpen));
    }
    ~CommitWatch() {
        sqlite3_reset_auto_extension();
        watch_ = nullptr;
    }
    CommitWatch(const CommitWatch&) = delete;
    CommitWatch& operator=(const CommitWatch&) = delete;

    // The committed keys and their values as text, read now.
    State Read() const {
        State state;
        sqlite3* reader = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(reader, "SELECT key, value FROM prefs", -1, &select, nullptr);
            while (select && sqlite3_step(select) == SQLITE_ROW) {
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                state[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] = value ? value : "";
            }
            sqlite3_finalize(select);
        }
        sqlite3_close(reader);
        return state;
    }
    // Snapshots are taken only while recording.
    void Record(bool on) { recording_ = on; }

    std::vector<State> snapshots;

private:
    static int OnOpen(sqlite3* db, char**, const void*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &CommitWatch::OnStatement, nullptr);
        return SQLITE_OK;
    }
    static int OnStatement(unsigned, void*, void*, void*) {
        if (!watch_ || watch_->reading_ || !watch_->recording_) return SQLITE_OK;
        watch_->reading_ = true;
        watch_->snapshots.push_back(watch_->Read());
        watch_->reading_ = false;
        return SQLITE_OK;
    }
    static inline CommitWatch* watch_ = nullptr;
    std::string path_;
    bool reading_ = false;
    bool recording_ = true;
};

} // namespace enginetest
