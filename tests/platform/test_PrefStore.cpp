/*
 * Checks a SQLite-backed preference store mostly by writing through one PrefStore and reading
 * through another opened on the same path, so the assertions see what reached the file and not
 * only what the writer holds in memory. The fixture supplies a private folder and gathers the
 * store's error lines. Work that needs a killed process, a file-size limit or another user runs in
 * a forked child, which reports through its exit status because a gtest failure recorded there
 * would not reach the parent. Damaged or foreign files are planted at the store's path before it
 * is opened. The closing test drives the same file through the static PlayerPrefs facade.
 */
#include "platform/engine/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefStore.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, and the error lines the store wrote while the test ran.
class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test processes running side by side out of each
        // other's folders. A forked child inherits the finished path, so it opens the same file as
        // its parent.
        dir_ = fs::temp_directory_path() /
               ("songroad_prefs_" + std::to_string(::getpid()) + "_" + info->name());
        // Process ids are reused, so a folder left by an earlier run may exist, and its prefs.db
        // would be loaded as this test's starting values.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Debug::SetEchoToStderr(false);
        // The lambda captures nothing and gets the vector through the user pointer, so errors_
        // must stay alive for as long as the listener is registered.
        Debug::SetListener(
            [](Debug::Level level, std::string_view message, void* user) {
                // Other levels are dropped, so tests can assert an exact number of errors.
                if (level == Debug::Level::Error) static_cast<std::vector<std::string>*>(user)->emplace_back(message);
            },
            &errors_);
    }
    void TearDown() override {
        // Must happen before the fixture is destroyed, or the listener would keep a dangling
        // pointer to errors_. gtest calls TearDown even after a failed ASSERT in the test body.
        Debug::SetListener(nullptr, nullptr);
        Debug::SetEchoToStderr(true);
        fs::remove_all(dir_);
    }
    std::string File() const { return (dir_ / "prefs.db").string(); }

    fs::path dir_;
    std::vector<std::string> errors_;
};

enum class Kind { Int, Float, String };

void Store(PrefStore& s, Kind kind, const std::string& key) {
    switch (kind) {
    case Kind::Int: s.SetInt(key, 42); break;
    case Kind::Float: s.SetFloat(key, -23.5f); break;
    case Kind::String: s.SetString(key, "forty-two"); break;
    }
}

// Each typed getter sees only a value of its own type; the others read the default.
void ExpectTyped(const PrefStore& s, Kind kind, const std::string& key) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(s.HasKey(key));
    // Each fallback differs from the stored value and from zero, so a converted value cannot pass
    // as a default. For the Int kind, GetFloat must give 7.0 and neither 42.0 nor 0. Exact float
    // comparison works because -23.5 has an exact binary form.
    EXPECT_EQ(s.GetInt(key, -1), kind == Kind::Int ? 42 : -1);
    EXPECT_EQ(s.GetFloat(key, 7.0f), kind == Kind::Float ? -23.5f : 7.0f);
    EXPECT_EQ(s.GetString(key, "none"), kind == Kind::String ? "forty-two" : "none");
}

TEST_F(PrefStoreTest, TypedValuesReadBackOnlyAsTheirOwnTypeBeforeAndAfterReopen) {
    const std::vector<std::pair<Kind, std::string>> cases = {
        {Kind::Int, "int"}, {Kind::Float, "float"}, {Kind::String, "string"},
        // Keys are bound, never spliced into SQL.
        {Kind::Int, "'; DROP TABLE prefs; --"}, {Kind::String, ""}, {Kind::Float, "achi-PLAY_ÜNICODE_歌"},
    };
    {
        PrefStore s = PrefStore::Open(File());
        ASSERT_TRUE(s.IsPersistent());
        for (const auto& [kind, key] : cases) Store(s, kind, key);
        // Runs only after all the keys are stored, so a write that disturbed another key's value
        // would show here.
        for (const auto& [kind, key] : cases) ExpectTyped(s, kind, key);
        EXPECT_FALSE(s.HasKey("missing"));
        EXPECT_EQ(s.GetString("missing"), "");
        EXPECT_EQ(s.GetInt("missing"), 0);
    }
    PrefStore reopened = PrefStore::Open(File());
    for (const auto& [kind, key] : cases) ExpectTyped(reopened, kind, key);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefStoreTest, ANewTypeReplacesTheOldValue) {
    PrefStore s = PrefStore::Open(File());
    s.SetInt("k", 5);
    s.SetString("k", "five");
    // Opened while the first store is still open. The int getter falling back to -1 shows that a
    // key holds one value of one type, not one per type.
    PrefStore other = PrefStore::Open(File());
    EXPECT_EQ(other.GetInt("k", -1), -1);
    EXPECT_EQ(other.GetString("k"), "five");
}

TEST_F(PrefStoreTest, FloatsAndIntsKeepTheirExactValue) {
    // Values that a lossy round trip would change: 0.1f has no exact binary form, denorm_min would
    // become 0 with too few digits, and max sits at the edge of overflow. They are compared with
    // plain equality, not a tolerance.
    const std::vector<float> floats = {0.1f, -23.0f, 0.0f, std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(), 1e-7f};
    const std::vector<int> ints = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // Gives "f0", "i0" and so on. The letter matters: with the index alone, the int stored under
    // "0" would replace the float there.
    const auto key = [](char kind, size_t i) {
        std::string k(1, kind);
        k += std::to_string(i);
        return k;
    };
    {
        PrefStore s = PrefStore::Open(File());
        for (size_t i = 0; i < floats.size(); ++i) s.SetFloat(key('f', i), floats[i]);
        for (size_t i = 0; i < ints.size(); ++i) s.SetInt(key('i', i), ints[i]);
        // SQLite stores a NaN bound as a double as NULL, which makes this a special case for a
        // store built on it. It is checked with isnan because NaN never equals itself, and the
        // default of 1.0 would reveal a lost value.
        s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // The explicit length keeps the zero byte and the "b" after it; built from the literal
        // alone, the string would end at "a".
        s.SetString("nul", std::string("a\0b", 3));
    }
    PrefStore s = PrefStore::Open(File());
    for (size_t i = 0; i < floats.size(); ++i) EXPECT_EQ(s.GetFloat(key('f', i), 99.0f), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s.GetInt(key('i', i), 99), ints[i]);
    EXPECT_TRUE(std::isnan(s.GetFloat("nan", 1.0f)));
    EXPECT_EQ(s.GetString("nul"), std::string("a\0b", 3));
}

TEST_F(PrefStoreTest, EverySetIsOnDiskAtOnceForASecondConnection) {
    PrefStore writer = PrefStore::Open(File());
    PrefStore early = PrefStore::Open(File());  // opened before anything was written
    writer.SetInt("PlayerGold", 150);
    writer.SetString("ListSong", "a.mp3|b.mp3");
    writer.DeleteKey("ListSong");
    writer.SetFloat("Volume", 0.5f);

    // The writer is still open and Save was never called, so this store sees only what each setter
    // and DeleteKey committed on its own.
    PrefStore reader = PrefStore::Open(File());
    EXPECT_EQ(reader.GetInt("PlayerGold"), 150);
    EXPECT_FALSE(reader.HasKey("ListSong"));
    EXPECT_EQ(reader.GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(early.HasKey("PlayerGold"));  // reads come from memory, as loaded

    writer.DeleteAll();
    EXPECT_FALSE(writer.HasKey("PlayerGold"));
    // The temporary store loads the file afresh, so this checks the deletion on disk, while the
    // line before checks it in the writer's memory.
    EXPECT_FALSE(PrefStore::Open(File()).HasKey("PlayerGold"));
}

// A batch is one commit, also when something inside it asks for a save.
TEST_F(PrefStoreTest, ASaveInsideABatchWaitsForTheBatchToEnd) {
    PrefStore writer = PrefStore::Open(File());
    writer.BeginBatch();
    writer.SetInt("PlayerGold", 100);
    // Batches nest. This one is the second level, so the EndBatch after the Save only returns to
    // the outer batch and must not commit either.
    writer.BeginBatch();
    writer.SetInt("achi-PLAY_COUNT", 1);
    writer.Save();
    writer.EndBatch();
    EXPECT_FALSE(PrefStore::Open(File()).HasKey("PlayerGold")) << "the save committed half a batch";
    writer.SetString("UnlockedLevel", "a.mp3");
    // Closes the outermost batch, which is the point where all three keys reach the file together.
    writer.EndBatch();
    PrefStore reader = PrefStore::Open(File());
    EXPECT_EQ(reader.GetInt("PlayerGold"), 100);
    EXPECT_EQ(reader.GetInt("achi-PLAY_COUNT"), 1);
    EXPECT_EQ(reader.GetString("UnlockedLevel"), "a.mp3");
}

TEST_F(PrefStoreTest, ValuesSurviveTheProcessBeingKilledWithoutSaveOrClose) {
    // The child dies by SIGKILL, which cannot be caught, so the destructor of its store never runs
    // and nothing is written at close.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        PrefStore s = PrefStore::Open(File());
        s.SetInt("PlayerGold", 321);
        s.SetString("SongUnlocked", "a.mp3");
        s.SetInt("PlayerGold", 322);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the child was ended by a signal. An ordinary exit would mean the kill never
    // happened and the values below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));

    PrefStore s = PrefStore::Open(File());
    EXPECT_EQ(s.GetInt("PlayerGold"), 322);
    EXPECT_EQ(s.GetString("SongUnlocked"), "a.mp3");
}

TEST_F(PrefStoreTest, AnUnusablePathIsReportedAndTheStoreWorksInMemory) {
    // Two ways to fail: a file whose parent folders do not exist, and a path that is itself a
    // folder.
    const std::vector<std::string> paths = {(dir_ / "no" / "such" / "folder" / "prefs.db").string(), dir_.string()};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        errors_.clear();
        PrefStore s = PrefStore::Open(path);
        EXPECT_FALSE(s.IsPersistent());
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(path), std::string::npos);
        s.SetInt("PlayerGold", 7);
        s.Save();
        EXPECT_EQ(s.GetInt("PlayerGold"), 7);
        // Still the single error from opening: later sets and saves on a memory-only store do not
        // report again.
        EXPECT_EQ(errors_.size(), 1u);
    }
}

// A damaged file would otherwise leave every later start on a profile that is never saved: it is
// kept under a name with the time, and a new store that is saved takes its place.
TEST_F(PrefStoreTest, ADamagedFileIsMovedAsideAndANewStoreIsSaved) {
    {
        // The scope closes this store before the file is read. SQLite folds the write-ahead log
        // into the main file when the last connection closes, so the bytes read next are a
        // complete database.
        PrefStore s = PrefStore::Open(File());
        s.SetInt("PlayerGold", 5);
    }
    const std::string valid = enginetest::ReadFile(File());
    std::string broken = valid;
    // Starts at 100 because an SQLite database header is 100 bytes long.
    for (std::size_t i = 100; i < broken.size(); ++i) broken[i] = '\x5a'; // the header stays, the pages go
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"not a database", std::string(8192, '\x5a')},
                 {"pages overwritten", broken},
                 // A header SQLite calls an unsupported format (found by the fuzzer).
                 {"an unknown format", enginetest::ReadFile(fs::path(SONGROAD_SOURCE_DIR) / "tests/fixtures/prefs_unknown_format.sqlite")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's database, its set-aside copy and any log files, so that each
        // case starts from its own bytes alone.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        // The temporary stream is flushed and closed at the end of this statement, before the
        // store opens the file.
        std::ofstream(File(), std::ios::binary) << c.bytes;
        errors_.clear();
        {
            PrefStore s = PrefStore::Open(File());
            EXPECT_TRUE(s.IsPersistent());
            ASSERT_FALSE(s.SetAsidePath().empty());
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; what follows the prefix varies from run to run.
            EXPECT_EQ(s.SetAsidePath().rfind(File() + ".damaged-", 0), 0u) << s.SetAsidePath();
            EXPECT_EQ(enginetest::ReadFile(s.SetAsidePath()), c.bytes) << "kept as it was";
            EXPECT_FALSE(s.HasKey("PlayerGold"));
            s.SetInt("PlayerGold", 9);
            ASSERT_FALSE(errors_.empty());
            EXPECT_NE(errors_.back().find("kept as"), std::string::npos) << errors_.back();
        }
        PrefStore again = PrefStore::Open(File());
        EXPECT_EQ(again.GetInt("PlayerGold"), 9) << "the new store is saved";
        EXPECT_TRUE(again.SetAsidePath().empty());
    }
}

// A read-only data folder: the saved values are read (also those still in the write-ahead log of
// a store that was killed), and nothing is written.
TEST_F(PrefStoreTest, AStoreInAFolderThatCannotBeWrittenGivesItsValuesAndSavesNothing) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "left by a kill" : "closed");
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        if (killed) {
            const pid_t writer = ::fork();
            ASSERT_NE(writer, -1);
            if (writer == 0) {
                PrefStore s = PrefStore::Open(File());
                s.SetInt("PlayerGold", 321);
                s.SetString("SongUnlocked", "a.mp3");
                ::_exit(0); // no close: the values stay in the write-ahead log
            }
            int status = 0;
            ASSERT_EQ(::waitpid(writer, &status, 0), writer);
            // Guards the setup: without a leftover log, this round would only repeat the cleanly
            // closed one.
            ASSERT_TRUE(fs::exists(File() + "-wal"));
        } else {
            PrefStore s = PrefStore::Open(File());
            s.SetInt("PlayerGold", 321);
            s.SetString("SongUnlocked", "a.mp3");
        }
        const auto before = fs::last_write_time(File());
        // Without write permission on the folder, existing files can be opened but none created
        // beside them, and SQLite normally needs to create its log files there.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        // Giving up root cannot be undone, so it is left to a child. The group is changed before
        // the user, since after setuid the process may no longer change its group. Exit code 10
        // means the switch failed.
        const pid_t reader = ::fork();
        ASSERT_NE(reader, -1);
        if (reader == 0) {
            // Root writes anywhere; the folder is read-only only to an ordinary user.
            if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
            PrefStore s = PrefStore::Open(File());
            int code = 0;
            if (s.GetInt("PlayerGold") != 321 || s.GetString("SongUnlocked") != "a.mp3") code = 2;
            else if (s.IsPersistent() || !s.IsReadOnly()) code = 3;
            // The change cannot be saved, yet the running process must still read back 1. The
            // parent later checks that the file kept 321.
            s.SetInt("PlayerGold", 1);
            s.Save();
            if (s.GetInt("PlayerGold") != 1) code = 4;
            ::_exit(code);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(reader, &status, 0), reader);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2: values not read, 3: not read-only, 4: change lost in memory";
        EXPECT_EQ(fs::last_write_time(File()), before);
        // Gives the owner write access again, so that the next open, the next round's cleanup and
        // TearDown can work in the folder.
        fs::permissions(dir_, fs::perms::owner_all);
        EXPECT_EQ(PrefStore::Open(File()).GetInt("PlayerGold"), 321) << "nothing was written";
    }
}

TEST_F(PrefStoreTest, AFullDiskLosesNothingAndSaveWritesWhatWasHeldBack) {
    // Four times the 128 KiB limit set below, so this value cannot be written whole while the
    // limit holds.
    const std::string big(512 * 1024, 'x');
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The limit and the signal setting apply to the whole process, so they are confined to a child
    // and end with it.
    if (child == 0) {
        // The file-size limit stands in for a full disk: writes past it fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        PrefStore s = PrefStore::Open(File());
        s.SetInt("PlayerGold", 1);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard limit stays as it was, which lets an
        // unprivileged process raise the soft one back.
        const rlim_t saved = limit.rlim_cur;
        limit.rlim_cur = 128 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        s.SetString("Big", big);
        s.SetInt("PlayerGold", 2);
        int code = 0;
        if (s.GetString("Big") != big || s.GetInt("PlayerGold") != 2) code = 2;
        else if (!s.HasUnsavedChanges()) code = 3;
        limit.rlim_cur = saved;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // With room again, one Save must write everything held back. The parent then reopens the
        // file to see that both the big value and the 2 arrived.
        s.Save();
        if (code == 0 && s.HasUnsavedChanges()) code = 4;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    PrefStore s = PrefStore::Open(File());
    EXPECT_EQ(s.GetString("Big"), big);
    EXPECT_EQ(s.GetInt("PlayerGold"), 2);
}

// A file whose table has another layout cannot be read or written as preferences: it is kept
// aside as a damaged file is, and a new store is saved.
TEST_F(PrefStoreTest, AFileWithAnotherTableLayoutIsSetAsideAndANewStoreIsSaved) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        // A sound SQLite database with a table of the expected name but other columns, so only the
        // layout can be the reason for setting it aside.
        sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('PlayerGold', 'x')", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
    }
    {
        PrefStore s = PrefStore::Open(File());
        EXPECT_TRUE(s.IsPersistent());
        EXPECT_FALSE(s.CannotSave());
        ASSERT_FALSE(s.SetAsidePath().empty());
        EXPECT_TRUE(fs::exists(s.SetAsidePath()));
        s.SetInt("PlayerGold", 9);
    }
    EXPECT_EQ(PrefStore::Open(File()).GetInt("PlayerGold"), 9);
}

// Files that open and read but fail on the first write (found by the fuzzer): a damaged page, and
// an index that no longer matches its table (which a quick check passes). Each is set aside at
// open like any damaged file, so the run's changes are saved, not refused forever.
TEST_F(PrefStoreTest, AFileDamagedWhereOnlyAWriteReachesIsSetAsideAtOpen) {
    for (const char* fixture : {"prefs_damaged_page.sqlite", "prefs_damaged_index.sqlite"}) {
        SCOPED_TRACE(fixture);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Works on a copy, because the store moves and writes the file it opens and the fixture
        // must stay as it is.
        fs::copy_file(fs::path(SONGROAD_SOURCE_DIR) / "tests/fixtures" / fixture, File());
        PrefStore s = PrefStore::Open(File());
        EXPECT_TRUE(s.IsPersistent());
        EXPECT_FALSE(s.SetAsidePath().empty());
        s.SetInt("PlayerGold", 3);
        EXPECT_FALSE(s.CannotSave());
        // The first store is still open here, so the 3 was committed by SetInt itself and not by
        // closing.
        EXPECT_EQ(PrefStore::Open(File()).GetInt("PlayerGold"), 3);
    }
}

// A disk already full when the store opens: the saved values are still read, the store says it
// cannot save, and once there is room again a Save writes everything the run changed.
TEST_F(PrefStoreTest, AStoreOpenedOnAFullDiskKeepsItsValuesAndSavesTheRunOnceItCan) {
    {
        PrefStore s = PrefStore::Open(File());
        s.SetInt("PlayerGold", 5000);
        s.SetString("UnlockedLevel", "a.mp3");
    }
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, an
        // error the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t saved = limit.rlim_cur;
        // A limit of zero refuses file writes from the very start, so the store already meets the
        // full disk while opening. In the earlier full-disk test the limit came only after a
        // successful open and a first write.
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        PrefStore s = PrefStore::Open(File());
        int code = 0;
        // CannotSave must be true straight after opening, before any value has been changed.
        if (s.GetInt("PlayerGold") != 5000) code = 2;
        else if (!s.CannotSave()) code = 3;
        s.SetInt("PlayerGold", 5100);
        s.Save();
        // A Save that fails must leave the flag set; clearing it here would tell the caller that
        // 5100 was stored.
        if (code == 0 && !s.CannotSave()) code = 4;
        limit.rlim_cur = saved;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        s.Save();
        if (code == 0 && s.CannotSave()) code = 5;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: values not read, 3: not told, 4: saved on a full disk, 5: not saved after";
    PrefStore s = PrefStore::Open(File());
    EXPECT_EQ(s.GetInt("PlayerGold"), 5100);
    // This key was not touched during the full-disk run, so its survival shows that the late Save
    // kept the old values along with the changed one.
    EXPECT_EQ(s.GetString("UnlockedLevel"), "a.mp3");
}

TEST_F(PrefStoreTest, PlayerPrefsFacadeKeepsValuesInMemoryUntilOpenedAndOnDiskAfter) {
    // The facade's state is static and may carry over from earlier in the process, so the test
    // first puts it in the closed, memory-only state.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("early", 1);
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::GetInt("early"), 1);

    PlayerPrefs::Open(File());
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    // Opening replaces the in-memory values with those of the file; "early" is not carried over.
    EXPECT_FALSE(PlayerPrefs::HasKey("early"));
    PlayerPrefs::SetString("Language", "French");
    PlayerPrefs::SetFloat("Volume", 0.25f);
    PlayerPrefs::DeleteKey("Volume");
    PlayerPrefs::Close();

    PlayerPrefs::Open(File());
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "French");
    // The default of -1 differs from the deleted 0.25, so a deletion that never reached the disk
    // would show.
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume", -1.0f), -1.0f);
    PlayerPrefs::DeleteAll();
    // Also leaves the facade closed for whatever runs next, with no store open on the folder that
    // TearDown removes.
    PlayerPrefs::Close();
    EXPECT_FALSE(PrefStore::Open(File()).HasKey("Language"));
}

} // namespace
