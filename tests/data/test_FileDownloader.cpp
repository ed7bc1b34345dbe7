/*
 * Drives the song downloader and the online tables against a local server, where the first part of
 * an address picks how the server behaves ("ok", "404", "stall-once"). The fixture points the
 * configuration at that server and replaces the notice and ready hooks with recorders. A test sets
 * mirrors, local files and online rows, selects a song, calls PrepareData and runs frames until a
 * recorder has moved, then checks files, versions, log lines and request counts. The table tests
 * build on the same fixture but wait for log lines instead. Much of the state is static (GSetting,
 * PlayerPrefs, DataLinks), so what a download reads must be set before it starts.
 */
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DataTestSupport.h"
#include "core/SongPath.h"
#include "data/AnalyticHelper.h"
#include "data/FileDownloader.h"
#include "data/LocalizationManager.h"
#include "platform/MirrorServer.h"
#include "platform/net/WebClient.h"
#include "platform/services/AnalyticsService.h"
#include "run/SongFileCheck.h"

namespace {

namespace fs = std::filesystem;
using datatest::DataTest;
using datatest::ReadFile;
using enginetest::MirrorServer;
using enginetest::TempDir;

// Passed to both the network poll and the engine frame, so the two advance by the same step.
constexpr float kFrame = 1.0f / 60.0f;
// Must be in the loaded catalogue, because several tests dereference its row without testing for
// null.
constexpr const char* kSong = "ode_to_joy.mp3";

// Distinct bytes of a given size, so a test sees which copy a file came from.
std::string Bytes(std::size_t size, char seed) {
    // Every 97th byte, starting with the first, is seed + 1: for 'o' the text is one 'p', 96 'o',
    // one 'p' and so on. The same size and seed give the same text, so a test can rebuild it later
    // to see that a file was left alone.
    std::string text(size, seed);
    for (std::size_t i = 0; i < size; i += 97) text[i] = static_cast<char>(seed + 1);
    return text;
}

// Runs while the constants below are initialised, before main, so it depends on nothing that a
// fixture sets up.
std::string Source(const std::string& path) { return ReadFile(std::string(SONGROAD_SOURCE_DIR) + "/" + path); }
// Songs that play: two pieces of music and two charts, so a test sees which copy a file came from.
const std::string kMusic = Source("tests/fixtures/tone_440hz_1s_44k_mono.mp3");
const std::string kOtherMusic = Source("tests/fixtures/tone_1000hz_halfs_48k_stereo.mp3");
const std::string kChart = Source("assets/bin/data_1.bin");
const std::string kOtherChart = Source("assets/bin/data_2.bin");

// The downloader with its web client, a fault mirror over a folder of song files and tables, the
// notices and hand-overs it makes, and the analytics events it sends.
class FileDownloaderTest : public DataTest {
protected:
    // The base comes first: it opens the preferences and creates the configuration and player
    // objects that SetConfig and LoadAllValue use here.
    void SetUp() override {
        DataTest::SetUp();
        engine_.application().assetsPath = std::string(SONGROAD_SOURCE_DIR) + "/assets";
        mirror_.Write("Song/ode_to_joy.mp3", kMusic);
        mirror_.Write("Song/ode_to_joy.bin", kChart);
        // A fatal failure in SetUp keeps the test body from running, so no test waits on a server
        // that is not there.
        ASSERT_TRUE(server_.running());
        // Both hooks capture this fixture. The base TearDown resets DataLinks, so they do not
        // outlive it.
        DataLinks::ShowNoticeMessage = [this](const std::string& text) { notices_.push_back(text); };
        DataLinks::LoadResourceDone = [this] { ++ready_; };
        ASSERT_TRUE(AnalyticsService::Open(DataFile("analytics.jsonl")));
        GameObject& object = GameObject::Create("Services");
        object.AddComponent<AnalyticHelper>();
        downloader_ = &object.AddComponent<FileDownloader>();
        // As start-up hands it over.
        downloader_->checkFile = &SongFileCheck::Problem;
        // The default is three working mirrors; a test that wants faults calls SetMirrors again
        // before it starts a download.
        SetMirrors("ok", "ok", "ok");
        SetConfig("NewSongConfigPath", server_.base() + "ok/songconfig_unity.csv");
        SetConfig("ShopConfigPath", server_.base() + "ok/shopconfig.csv");
        SetConfig("AchievementConfigPath", server_.base() + "ok/achievementconfig.csv");
        SetConfig("LanguagePath", server_.base() + "ok/Localization.csv");
        player_->LoadAllValue();
        fs::create_directories(DataFile("Songs"));
    }
    void TearDown() override {
        // The event file lies in the fixture's data folder, so it is closed while that folder
        // still exists.
        AnalyticsService::Close();
        DataTest::TearDown();
    }

    // Each argument becomes the first part of a mirror's address: "404" gives the server's base
    // followed by "404/Song/". The keys "1" to "3" number the mirrors in the order the downloader
    // goes through them.
    void SetMirrors(const std::string& one, const std::string& two, const std::string& three) {
        const nlohmann::json mirrors = {{"1", server_.base() + one + "/Song/"},
                                        {"2", server_.base() + two + "/Song/"},
                                        {"3", server_.base() + three + "/Song/"}};
        SetConfig("SongPath", mirrors.dump());
    }
    // Sets path and index together, as they must name the same song. The path has to be in the
    // catalogue for the index to be usable.
    void Select(const std::string& path) {
        GSetting::SelectedPath = path;
        GSetting::SelectedId = SongItemData::GetIndexByPath(path);
    }
    // Frames as the app runs them (the network first, waiting as long as the frame lasts) until
    // the condition holds; bounded by wall time.
    bool StepUntil(const std::function<bool()>& done, double wallSeconds = 30.0) {
        // The steady clock keeps the limit right even if the system time is changed during a run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        // The condition is tested before the first frame, so one that already holds runs none. A
        // condition that is always false makes this a way to run frames for a set time; the result
        // is then false and is ignored.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            client_.Poll(kFrame);
            engine_.Frame(kFrame);
        }
        return true;
    }
    // Either outcome ends the wait: the song was handed over, or a notice was shown. Both
    // recorders keep their values, so a test that downloads twice must clear the one that moved,
    // or the second wait ends at once.
    bool Settled() const { return ready_ > 0 || !notices_.empty(); }
    std::string Local(const std::string& ext) const { return DataFile(std::string("Songs/ode_to_joy") + ext); }
    // Gives -1 for a song that is not in the catalogue, which no expected version equals.
    int VersionOf(const std::string& path) const {
        const int index = SongItemData::GetIndexByPath(path);
        return index < 0 ? -1 : GSetting::ListSong[index].Version;
    }
    // Copies the catalogue's row and changes the version alone, so the version is the only thing
    // that can make the downloader treat the local files as old.
    Song OnlineRow(const std::string& path, int version) const {
        Song song = *SongItemData::GetSongByPath(path);
        song.Version = version;
        return song;
    }
    // Finds temporaries by their last extension, so "ode_to_joy.mp3.part" counts. The Songs folder
    // must exist, as SetUp ensures, because the iterator throws on a missing one.
    std::vector<std::string> PartFiles() const {
        std::vector<std::string> parts;
        for (const auto& entry : fs::directory_iterator(DataFile("Songs"))) {
            if (entry.path().extension() == ".part") parts.push_back(entry.path().string());
        }
        return parts;
    }

    // Declared before the server, which takes this folder's path when it is built. Members are
    // destroyed in reverse order, so the server goes before its folder does.
    TempDir mirror_;
    MirrorServer server_{mirror_.str()};
    WebClient client_;
    FileDownloader* downloader_ = nullptr;
    std::vector<std::string> notices_;
    int ready_ = 0;
};

// Local files are kept when the music has at least 5120 bytes and the online version, if known,
// equals the local one. The filler music here could not be played, so the cases also show that
// files already present are judged by size and version, not by content.
TEST_F(FileDownloaderTest, KeepsFilesThatAreThereAndCurrentAndFetchesTheRest) {
    struct Case {
        const char* name;
        std::size_t musicBytes;  // 0: no local files
        int onlineVersion;       // -1: the online table was not read
        bool fetched;
    };
    const Case cases[] = {
        {"no files", 0, -1, true},
        {"files, online table unread", 6000, -1, false},
        {"files, same version online", 6000, 1, false},
        {"files, other version online", 6000, 2, true},
        {"music of 5119 bytes", 5119, 1, true},
        {"music of 5120 bytes", 5120, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without files, since the case before may have downloaded the real ones.
        fs::remove(Local(".mp3"));
        fs::remove(Local(".bin"));
        if (c.musicBytes) {
            dir_.Write("Songs/ode_to_joy.mp3", Bytes(c.musicBytes, 'o'));
            dir_.Write("Songs/ode_to_joy.bin", "old chart");
        }
        GSetting::ListSongOnline.clear();
        if (c.onlineVersion >= 0) GSetting::ListSongOnline.push_back(OnlineRow(kSong, c.onlineVersion));
        // A fetched case raises the catalogue's version (the fourth sets it to 2), so it is put
        // back to 1 before each comparison.
        SongItemData::GetSongByPath(kSong)->Version = 1;
        // The server counts over its whole life, so the case compares the difference and not the
        // total.
        const int asked = server_.Count("/ok/Song/ode_to_joy.mp3");
        ready_ = 0;
        Select(kSong);
        downloader_->PrepareData();
        ASSERT_TRUE(StepUntil([&] { return Settled(); }));
        EXPECT_EQ(ready_, 1);
        EXPECT_TRUE(notices_.empty());
        EXPECT_EQ(server_.Count("/ok/Song/ode_to_joy.mp3") - asked, c.fetched ? 1 : 0);
        // Compares two truths: after a fetch the file must be the mirror's music, and without one
        // it must still be the filler.
        EXPECT_EQ(ReadFile(Local(".mp3")) == kMusic, c.fetched);
        if (c.fetched && c.onlineVersion >= 0) {
            EXPECT_EQ(VersionOf(kSong), c.onlineVersion);
        }
    }
    // The new version is saved with the catalogue, so a restart knows the files are current.
    EXPECT_NE(ReadFile(DataFile("songconfig.csv")).find("ode_to_joy.mp3,Ode to Joy"), std::string::npos);
    EXPECT_TRUE(PartFiles().empty());
}

// The online version 7 differs from the local 1, so a download is forced although usable files are
// present. That lets the test see that nine failures leave those files as they were.
TEST_F(FileDownloaderTest, NineFailedAttemptsGoOverTheThreeMirrorsThenNoticeAndEvent) {
    SetMirrors("404", "500", "html");
    dir_.Write("Songs/ode_to_joy.mp3", Bytes(6000, 'g'));
    dir_.Write("Songs/ode_to_joy.bin", "good chart");
    GSetting::ListSongOnline.push_back(OnlineRow(kSong, 7));
    Select(kSong);
    downloader_->PrepareData();
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_EQ(ready_, 0);
    EXPECT_EQ(notices_, std::vector<std::string>{LocalizationManager::GetString("DOWNLOAD_ERROR")});
    // 4 + 3 + 2 = 9: the first mirror gets four attempts, the second three and the third two.
    // Other tests here rely on the same split.
    EXPECT_EQ(server_.Count("/404/Song/ode_to_joy.mp3"), 4);
    EXPECT_EQ(server_.Count("/500/Song/ode_to_joy.mp3"), 3);
    EXPECT_EQ(server_.Count("/html/Song/ode_to_joy.mp3"), 2);
    // The chart is asked for on every attempt, even after the music failed.
    EXPECT_EQ(server_.Count("/404/Song/ode_to_joy.bin"), 4);
    // The counter is back at zero once the attempts are used up, which the second play below needs
    // to get its full set.
    EXPECT_EQ(downloader_->retryTime, 0);
    const std::string events = ReadFile(DataFile("analytics.jsonl"));
    EXPECT_NE(events.find(R"("event":"download_failed_new","params":{"url":"ode_to_joy.mp3","error":"download_error","retry_times":0})"),
              std::string::npos)
        << events;
    // The good files that were there are still there, and nothing half-written is left.
    EXPECT_EQ(ReadFile(Local(".mp3")), Bytes(6000, 'g'));
    EXPECT_EQ(ReadFile(Local(".bin")), "good chart");
    EXPECT_TRUE(PartFiles().empty());

    // The next play starts again on mirror "1".
    notices_.clear();
    // The online row still says 7, and the catalogue takes that version only now that the files
    // have arrived.
    SetMirrors("ok", "ok", "ok");
    downloader_->PrepareData();
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_EQ(ready_, 1);
    EXPECT_EQ(VersionOf(kSong), 7);
}

// The other two mirrors answer 404, so the song can only come from the first one. Two requests
// mean that the first attempt was given up and the second succeeded on the same mirror, within its
// four attempts.
TEST_F(FileDownloaderTest, AStalledOrBrokenAttemptIsCancelledAndABodyThatFlowsIsNot) {
    struct Case {
        const char* mode;
        int requests;  // for the music, until the song was in
    };
    // A body without a length (chunked here) has no progress while it flows: it is its bytes that
    // count, and it comes whole at the first attempt although it takes longer than a stall.
    const Case cases[] = {{"stall-once", 2}, {"slowfirst-once", 2}, {"truncate-once", 2}, {"chunked", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Removing the music alone is enough to have both files fetched again; the four stalls
        // counted at the end include the chart's.
        fs::remove(Local(".mp3"));
        ready_ = 0;
        SetMirrors(c.mode, "404", "404");
        Select(kSong);
        downloader_->PrepareData();
        ASSERT_TRUE(StepUntil([&] { return Settled(); }));
        EXPECT_EQ(ready_, 1);
        EXPECT_TRUE(notices_.empty());
        EXPECT_EQ(ReadFile(Local(".mp3")), kMusic);
        EXPECT_EQ(server_.Count(std::string("/") + c.mode + "/Song/ode_to_joy.mp3"), c.requests);
        // A request that was cancelled must also be gone from the client, not left running beside
        // its successor.
        EXPECT_EQ(client_.activeCount(), 0u);
    }
    // Music and chart of each of the two stalling modes.
    EXPECT_EQ(Logged("Request stalled"), 4);
}

TEST_F(FileDownloaderTest, ATrickleEndsItsAttemptAtTheRateFloor) {
    // One byte every half second never stalls a once-a-second sample, but stays under the floor.
    SetMirrors("trickle-once", "404", "404");
    Select(kSong);
    downloader_->PrepareData();
    // The limit is twice the default, because a trickling body keeps the attempt alive until its
    // rate is judged.
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 60.0));
    EXPECT_EQ(ready_, 1);
    // The music's attempt and the chart's.
    EXPECT_EQ(Logged("Request too slow"), 2);
    // No stall in the log shows that the rate floor ended the attempts and not the stall check.
    EXPECT_EQ(Logged("Request stalled"), 0);
    EXPECT_EQ(server_.Count("/trickle-once/Song/ode_to_joy.mp3"), 2);
    EXPECT_EQ(ReadFile(Local(".mp3")), kMusic);
}

// Every answer here is a complete transfer through the "ok" address, so only the content can make
// an attempt fail.
TEST_F(FileDownloaderTest, WhatArrivedIsJudgedBeforeItIsKeptAndTheNextMirrorIsTried) {
    struct Case {
        const char* name;
        std::string music;
        std::string chart;
    };
    const Case cases[] = {
        {"music cut short", kMusic.substr(0, kMusic.size() / 2), kChart},
        {"music of other bytes", Bytes(20000, 'm'), kChart},
        {"chart of other bytes", kMusic, Bytes(3000, 'c')},
        {"chart of a web page", kMusic, "<html><body>Bad gateway</body></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Local(".mp3"));
        fs::remove(Local(".bin"));
        ready_ = 0;
        // The pointer difference is the case's index, so the cases use "Bad0" to "Bad3" and each
        // folder has a request count of its own.
        const std::string folder = std::string("Bad") + std::to_string(&c - cases) + "/";
        mirror_.Write(folder + "ode_to_joy.mp3", c.music);
        mirror_.Write(folder + "ode_to_joy.bin", c.chart);
        // The damaged copies sit behind mirror "1" only; "2" and "3" both lead to the good folder,
        // so the fifth attempt succeeds.
        SetConfig("SongPath", nlohmann::json{{"1", server_.base() + "ok/" + folder},
                                             {"2", server_.base() + "ok/Song/"},
                                             {"3", server_.base() + "ok/Song/"}}
                                  .dump());
        Select(kSong);
        // Taken before the download, since the good folder is shared by all the cases.
        const int good = server_.Count("/ok/Song/ode_to_joy.mp3");
        downloader_->PrepareData();
        ASSERT_TRUE(StepUntil([&] { return Settled(); }));
        EXPECT_EQ(ready_, 1);
        EXPECT_TRUE(notices_.empty());
        // The four attempts on the first mirror failed on what they brought; the second gave the song.
        EXPECT_EQ(server_.Count("/ok/" + folder + "ode_to_joy.mp3"), 4);
        EXPECT_EQ(server_.Count("/ok/Song/ode_to_joy.mp3") - good, 1);
        EXPECT_EQ(ReadFile(Local(".mp3")), kMusic);
        EXPECT_EQ(ReadFile(Local(".bin")), kChart);
        EXPECT_TRUE(PartFiles().empty());
    }
    // One case of cut music times four attempts gives at least 4 lines. Two cases with a bad chart
    // times four attempts give at least 8.
    EXPECT_GE(Logged("truncated"), 4);
    EXPECT_GE(Logged("unreadable chart"), 8);
}

// Covers both ways an address comes in from the configuration: the mirrors of a song and the
// address of a table.
TEST_F(FileDownloaderTest, AMirrorOrTableAddressOfAFileIsRefused) {
    // A setting that names a file of the device fetches nothing, and copies nothing in.
    SetConfig("SongPath", nlohmann::json{{"1", "file:///etc/"}, {"2", "file:///etc/"}, {"3", "file:///etc/"}}.dump());
    SetConfig("NewSongConfigPath", "file:///etc/passwd");
    downloader_->GetOnlineConfigFile();
    Select(kSong);
    downloader_->PrepareData();
    // The table request and the song download run independently, so the wait needs the end of one
    // and the log line of the other.
    ASSERT_TRUE(StepUntil([&] { return Settled() && Logged("file:///etc/passwd") > 0; }));
    EXPECT_EQ(notices_, std::vector<std::string>{LocalizationManager::GetString("DOWNLOAD_ERROR")});
    EXPECT_GE(Logged("Unsupported address \"file:///etc/passwd\""), 1);
    // The song's name is appended to the mirror's address, and each of the nine attempts is
    // refused in turn.
    EXPECT_GE(Logged("Unsupported address \"file:///etc/ode_to_joy.mp3\""), 9);
    EXPECT_FALSE(fs::exists(DataFile("songconfig_online.csv")));
    EXPECT_FALSE(fs::exists(Local(".mp3")));
}

TEST_F(FileDownloaderTest, AFullDiskEndsAtOnceAndOtherWriteErrorsAreFailedAttempts) {
    dir_.Write("Songs/ode_to_joy.mp3", Bytes(6000, 'g'));
    dir_.Write("Songs/ode_to_joy.bin", "good chart");
    GSetting::ListSongOnline.push_back(OnlineRow(kSong, 9));
    Select(kSong);
    // The music's temporary file leads to a device that is always full.
    fs::create_symlink("/dev/full", Local(".mp3.part"));
    downloader_->PrepareData();
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_EQ(notices_, std::vector<std::string>{LocalizationManager::GetString("DISK_FULL")});
    // One request for each file: a full disk is not retried, as another mirror would not make
    // room.
    EXPECT_EQ(server_.Count("/ok/Song/ode_to_joy.mp3"), 1);
    EXPECT_EQ(server_.Count("/ok/Song/ode_to_joy.bin"), 1);
    EXPECT_EQ(ReadFile(Local(".mp3")), Bytes(6000, 'g'));
    // The online version is 9, but the catalogue stays at 1 because the new files were not kept; a
    // later play therefore tries again.
    EXPECT_EQ(VersionOf(kSong), 1);

    // A folder where the chart's temporary file would go: not a full disk, a failed attempt.
    notices_.clear();
    // Removes the link itself, not the device it points to.
    fs::remove(Local(".mp3.part"));
    // Writing a file inside "ode_to_joy.bin.part" makes that name a folder, so opening it as a
    // file fails with an error other than a full disk.
    dir_.Write("Songs/ode_to_joy.bin.part/keep", "x");
    downloader_->PrepareData();
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_EQ(notices_, std::vector<std::string>{LocalizationManager::GetString("DOWNLOAD_ERROR")});
    // One request from the full-disk run plus nine failed attempts gives 10; all three mirrors
    // share this address.
    EXPECT_EQ(server_.Count("/ok/Song/ode_to_joy.bin"), 10);
    EXPECT_EQ(ReadFile(Local(".bin")), "good chart");
}

TEST_F(FileDownloaderTest, TheFirstSongComesFromThePackageAndKeepsThePackagedVersion) {
    // With every mirror answering 404, the song can only have come from the package.
    SetMirrors("404", "404", "404");
    const std::string first = GSetting::FirstSong;
    const std::optional<int> packaged = FileDownloader::PackagedVersion(first);
    // Tested before the value is used below, as the version is an optional.
    ASSERT_TRUE(packaged);
    GSetting::ListSongOnline.push_back(OnlineRow(first, *packaged));
    Select(first);
    downloader_->PrepareData();
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_EQ(ready_, 1);
    const std::string stem = SongPath::Stem(first);
    EXPECT_EQ(ReadFile(DataFile("Songs/" + stem + ".mp3")),
              ReadFile(std::string(SONGROAD_SOURCE_DIR) + "/assets/Songs/" + stem + ".mp3"));
    EXPECT_EQ(VersionOf(first), *packaged);

    // A newer version on the server is fetched from the mirrors, not again from the package.
    ready_ = 0;
    // Other music and another chart than the fixture's defaults, so the files on disk show that
    // the mirror's copy replaced the packaged one.
    mirror_.Write("Song/" + stem + ".mp3", kOtherMusic);
    mirror_.Write("Song/" + stem + ".bin", kOtherChart);
    SetMirrors("ok", "ok", "ok");
    // One above the packaged version, so the packaged files no longer count as current.
    GSetting::ListSongOnline = {OnlineRow(first, *packaged + 1)};
    downloader_->PrepareData();
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    EXPECT_EQ(ready_, 1);
    EXPECT_EQ(ReadFile(DataFile("Songs/" + stem + ".mp3")), kOtherMusic);
    EXPECT_EQ(ReadFile(DataFile("Songs/" + stem + ".bin")), kOtherChart);
    EXPECT_EQ(VersionOf(first), *packaged + 1);
}

TEST_F(FileDownloaderTest, ADownloadKeepsItsSongThroughAMergeAndRefusesUnknownOrHostilePaths) {
    SetMirrors("slowfirst", "ok", "ok");  // attempts 0-3 wait; the merge lands meanwhile
    Select(kSong);
    GSetting::ListSongOnline.push_back(OnlineRow(kSong, 4));
    downloader_->PrepareData();
    // Runs frames for half a second so that the download is under way when the catalogue changes;
    // the false result is expected.
    StepUntil([] { return false; }, 0.5);
    // An online table lands meanwhile with the catalogue in another order.
    std::vector<Song> reordered(GSetting::ListSong.rbegin(), GSetting::ListSong.rend());
    songs_->MergeOnline(reordered);
    GSetting::ListSongOnline = reordered;
    // Only the downloading song is offered at 4 and the others at 1, so a 4 on another row can
    // only come from a mix-up.
    for (Song& row : GSetting::ListSongOnline) row.Version = row.Path == kSong ? 4 : 1;
    SetMirrors("ok", "ok", "ok");
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 60.0));
    EXPECT_EQ(ready_, 1);
    EXPECT_EQ(ReadFile(Local(".mp3")), kMusic);
    EXPECT_EQ(ReadFile(Local(".bin")), kChart);
    EXPECT_EQ(VersionOf(kSong), 4);
    for (const Song& row : GSetting::ListSong) {
        if (row.Path != kSong) {
            EXPECT_NE(row.Version, 4) << row.Path;
        }
    }

    for (const char* path : {"no_such_song.mp3", "../outside.mp3"}) {
        SCOPED_TRACE(path);
        notices_.clear();
        // The second path is put into the catalogue first, so it passes the lookup and has to be
        // refused for its form. The first path is refused because no row has it.
        if (std::string(path).starts_with("..")) {
            Song hostile = GSetting::ListSong.front();
            hostile.Path = path;
            GSetting::ListSong.push_back(hostile);
        }
        GSetting::SelectedPath = path;
        // No frame is run after this call, so the refusal must happen inside PrepareData, before
        // any request could be answered.
        downloader_->PrepareData();
        EXPECT_EQ(notices_, std::vector<std::string>{LocalizationManager::GetString("DOWNLOAD_ERROR")});
    }
    // Seen from the Songs folder, "../outside.mp3" would land in the data folder itself, so that
    // is where the test looks.
    EXPECT_FALSE(fs::exists(DataFile("outside.mp3")));
}

} // namespace

namespace {

// Reads from the source tree's own mirror folder, so the tests can change the text before serving
// it.
std::string MirrorFile(const std::string& name) { return ReadFile(std::string(SONGROAD_SOURCE_DIR) + "/mirror/" + name); }

// Adds the four tables to the server's folder, at the addresses the base SetUp has already
// configured. A test replaces a table by writing the same name again before it asks for the
// tables.
class OnlineTablesTest : public FileDownloaderTest {
protected:
    void SetUp() override {
        FileDownloaderTest::SetUp();
        mirror_.Write("songconfig_unity.csv", MirrorFile("songconfig_unity.csv"));
        mirror_.Write("shopconfig.csv", MirrorFile("Brennavik/shopconfig.csv"));
        mirror_.Write("achievementconfig.csv", MirrorFile("Brennavik/achievementconfig.csv"));
        mirror_.Write("Localization.csv", MirrorFile("Brennavik/Localization.csv"));
    }
    // True once each of the three tables has logged success or failure. The log is not cleared
    // between loads, so after a second load in the same test this is true at once and a more exact
    // condition is needed.
    bool TablesDone() const {
        for (const char* table : {"Song", "Shop", "Achievement"}) {
            const std::string name = std::string("Load List ") + table + " Online ";
            if (Logged(name + "Done!") + Logged(name + "Failed") == 0) return false;
        }
        return true;
    }
};

TEST_F(OnlineTablesTest, TheThreeTablesAreFetchedAndMergedAndTheirCopiesHandledAsSaid) {
    // The server's table offers a newer version of one song.
    std::string songs = MirrorFile("songconfig_unity.csv");
    const std::string row = "1,ode_to_joy.mp3,Ode to Joy,0,NONE,50,50,50,3,EASY,100,1,1,";
    // Without this check a changed table would give npos, and replace would throw instead of
    // failing with a clear message.
    ASSERT_NE(songs.find(row), std::string::npos);
    songs.replace(songs.find(row), row.size(), "1,ode_to_joy.mp3,Ode to Joy,0,NONE,50,50,50,3,EASY,100,1,5,");
    mirror_.Write("songconfig_unity.csv", songs);
    // Selects a song other than the changed one, so the merge has a selection to preserve.
    Select("can_can.mp3");
    const std::size_t shopRows = GSetting::ListShopItem.size();
    downloader_->GetOnlineConfigFile();
    ASSERT_TRUE(StepUntil([&] { return TablesDone(); }));
    EXPECT_EQ(Logged("Load List Song Online Done!"), 1);
    EXPECT_EQ(Logged("Load List Shop Online Done!"), 1);
    EXPECT_EQ(Logged("Load List Achievement Online Done!"), 1);
    // Only the song table leaves a copy on disk; the shop and achievement tables are merged
    // without one.
    EXPECT_TRUE(fs::exists(DataFile("songconfig_online.csv")));
    EXPECT_FALSE(fs::exists(DataFile("shopconfig_online.csv")));
    EXPECT_FALSE(fs::exists(DataFile("achievementconfig_online.csv")));
    EXPECT_EQ(GSetting::ListSongOnline.size(), 15u);
    EXPECT_EQ(GSetting::ListSongOnline[1].Version, 5);
    // The catalogue keeps the version of the files on the device; the selection follows its path.
    EXPECT_EQ(VersionOf("ode_to_joy.mp3"), 1);
    EXPECT_EQ(GSetting::SelectedPath, "can_can.mp3");
    EXPECT_EQ(GSetting::ListSong[GSetting::SelectedId].Path, "can_can.mp3");
    EXPECT_EQ(GSetting::ListShopItem.size(), shopRows);
    EXPECT_GT(GSetting::DefaultBall, 0);
}

TEST_F(OnlineTablesTest, DamagedOrHostileTablesLeaveTheLoadedOnesInForce) {
    const std::vector<Song> before = GSetting::ListSong;
    const std::size_t shopRows = GSetting::ListShopItem.size();
    mirror_.Write("songconfig_unity.csv", "<html>\n<body>Bad gateway</body>\n</html>\n");
    // The header is right and only the price cell is not a number, so the table passes as a shop
    // table and fails on its content.
    mirror_.Write("shopconfig.csv", std::string(ShopItem::CsvHeader) + "\n1,Ball,BALL,1,NONE,not a price,BALL\n");
    SetConfig("AchievementConfigPath", server_.base() + "500/achievementconfig.csv");
    downloader_->GetOnlineConfigFile();
    // The achievement request ends with a status line from the server, so that line is accepted in
    // place of a table message.
    ASSERT_TRUE(StepUntil([&] { return TablesDone() || Logged("HTTP/1.1 500") > 0; }));
    // The wait above can end on the status line alone, while the other two tables are still on
    // their way.
    ASSERT_TRUE(StepUntil([&] { return Logged("Load List Shop Online") > 0 && Logged("Load List Song Online") > 0; }));
    EXPECT_EQ(Logged("Load List Song Online Failed"), 1);
    EXPECT_EQ(Logged("Load List Shop Online Failed"), 1);
    EXPECT_EQ(GSetting::ListSong.size(), before.size());
    EXPECT_TRUE(GSetting::ListSongOnline.empty());
    EXPECT_EQ(GSetting::ListShopItem.size(), shopRows);
    EXPECT_FALSE(fs::exists(DataFile("shopconfig_online.csv")));
    // A refused song table leaves no copy either.
    EXPECT_FALSE(fs::exists(DataFile("songconfig_online.csv")));

    // A table whose rows name files outside "Songs/": those rows are refused, the rest merged.
    std::string songs = MirrorFile("songconfig_unity.csv");
    songs += "99,../../evil.mp3,Evil,0,NONE,50,50,50,3,EASY,100,1,1,10,20,40,1000,4000,500,0,,,\n";
    mirror_.Write("songconfig_unity.csv", songs);
    downloader_->GetOnlineConfigFile();
    // The first load logged only a failure for this table, so a count of one belongs to the second
    // load. TablesDone would already be true from the first.
    ASSERT_TRUE(StepUntil([&] { return Logged("Load List Song Online Done!") == 1; }));
    EXPECT_EQ(SongItemData::GetIndexByPath("../../evil.mp3"), -1);
    // The other rows of the same table are still merged, and the known song keeps its place.
    EXPECT_EQ(SongItemData::GetIndexByPath("ode_to_joy.mp3"), 1);
}

TEST_F(OnlineTablesTest, TablesBeyondTheirBoundsAreRefusedInOneLineAndThePackagedOnesStay) {
    const std::vector<Song> before = GSetting::ListSong;
    const std::size_t shopRows = GSetting::ListShopItem.size();
    const std::size_t achievementRows = GSetting::ListAchievement.size();
    // Too many rows: each row a good one.
    const std::string songs = MirrorFile("songconfig_unity.csv");
    // Cuts out the first data row with its line end. With the first line end at 10 and the second
    // at 50, it takes 50 - 10 = 40 characters from position 11, up to and including the one at 50.
    const std::string row = songs.substr(songs.find('\n') + 1, songs.find('\n', songs.find('\n') + 1) - songs.find('\n'));
    std::string many = songs.substr(0, songs.find('\n') + 1);
    // The loop includes the limit itself, so it writes one row more than allowed: 1001 for the
    // limit of 1000 named in the message.
    for (std::size_t i = 0; i <= FileDownloader::MaxTableRows; ++i) many += row;
    mirror_.Write("songconfig_unity.csv", many);
    // A cell far too long, in a table otherwise whole.
    const std::string cell(FileDownloader::MaxTableCell + 1, 'Q');
    std::string shop = MirrorFile("Brennavik/shopconfig.csv");
    shop.insert(shop.find('\n') + 1, "1," + cell + ",BALL,1,NONE,0,BALL\n");
    mirror_.Write("shopconfig.csv", shop);
    // Too many bytes.
    mirror_.Write("achievementconfig.csv", MirrorFile("Brennavik/achievementconfig.csv") +
                                               std::string(FileDownloader::MaxTableBytes, '\n'));
    downloader_->GetOnlineConfigFile();
    ASSERT_TRUE(StepUntil([&] { return TablesDone(); }));
    EXPECT_EQ(Logged("Load List Song Online Failed: more than 1000 lines"), 1);
    EXPECT_EQ(Logged("Load List Shop Online Failed: a cell in line 2 longer than 1024 bytes"), 1);
    EXPECT_EQ(Logged("Load List Achievement Online Failed"), 1);
    // The refusal names the line and the limit but must not quote the cell, or an oversized table
    // would fill the log.
    EXPECT_EQ(Logged(cell.substr(0, 64)), 0);
    EXPECT_EQ(GSetting::ListSong.size(), before.size());
    EXPECT_EQ(GSetting::ListShopItem.size(), shopRows);
    EXPECT_EQ(GSetting::ListAchievement.size(), achievementRows);
    for (const char* copy : {"songconfig_online.csv", "shopconfig_online.csv", "achievementconfig_online.csv"}) {
        EXPECT_FALSE(fs::exists(DataFile(copy))) << copy;
    }
}

TEST_F(OnlineTablesTest, TheLanguageFileIsFetchedByVersionAndADamagedOneIsNotKept) {
    const std::string served = MirrorFile("Brennavik/Localization.csv");
    const std::string packaged = ReadFile(std::string(SONGROAD_SOURCE_DIR) + "/assets/Localization.csv");
    const std::string local = DataFile("Localization.csv");
    // Counts requests so far, so each step below can tell whether it caused a new one.
    auto fetches = [&] { return server_.Count("/ok/Localization.csv"); };
    const int before = fetches();

    // First start: no file, saved version 0: the packaged text serves and the file is fetched.
    fs::remove(local);
    PlayerPrefs::SetInt("LanguageVersion", 0);
    // Answers at once with the packaged text; the download goes on during the frames that follow.
    EXPECT_EQ(FileDownloader::LoadLanguageData(), packaged);
    // Waiting for the saved version and then reading the file also checks the order: the version
    // must not be counted before the file is in place.
    ASSERT_TRUE(StepUntil([&] { return PlayerPrefs::GetInt("LanguageVersion", 0) == 1; }));
    EXPECT_EQ(ReadFile(local), served);
    const int afterFirst = fetches();
    EXPECT_GT(afterFirst, before);

    // At the current version the file is read and nothing is fetched.
    EXPECT_EQ(FileDownloader::LoadLanguageData(), served);
    // Gives an unwanted request time to reach the server, since a count taken at once would prove
    // nothing.
    StepUntil([] { return false; }, 0.3);
    EXPECT_EQ(fetches(), afterFirst);

    // A newer version whose download is no localization table: neither kept nor counted.
    SetConfig("LanguageVersion", 2);
    mirror_.Write("Localization.csv", "<html>maintenance</html>\n");
    // The file on disk is older than the configured version but still readable, so it serves while
    // the newer one is fetched.
    EXPECT_EQ(FileDownloader::LoadLanguageData(), served);
    ASSERT_TRUE(StepUntil([&] { return Logged("it is not kept") > 0; }));
    EXPECT_EQ(ReadFile(local), served);
    // The saved version stays at 1, below the configured 2, so the next load has a reason to ask
    // again.
    EXPECT_EQ(PlayerPrefs::GetInt("LanguageVersion", 0), 1);

    // A damaged file on disk is not used.
    dir_.Write("Localization.csv", "garbage");
    // The local file exists but does not read as a localization table, so the packaged text takes
    // its place.
    EXPECT_EQ(FileDownloader::LoadLanguageData(), packaged);
}

} // namespace
