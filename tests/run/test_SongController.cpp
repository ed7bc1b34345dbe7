#include "RunAudioRig.h"
#include "core/GSetting.h"
#include "core/SongPath.h"
#include "platform/engine/Debug.h"
#include "platform/midi/MidiWriter.h"
#include "platform/services/Random.h"
#include "platform/services/RandomSource.h"
#include "platform/TempDir.h"
#include "run/ContentError.h"
#include "run/CryptoHelper.h"
#include "run/SongController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using com::Norv::Content::ContentError;
using com::Norv::Content::CryptoHelper;
using Bytes = std::vector<std::uint8_t>;
using Notes = SongController::Notes;

// A chart with the given number of notes in each layer, half a second apart; tracks = 1 puts
// the notes on the tempo track, which the reader refuses.
Bytes Chart(int easy, int normal = 4, int advanced = 2, int tracks = 2) {
    MidiWriter writer(480);
    writer.Tempo(0, 0, 500000);
    const int track = tracks > 1 ? 1 : 0;
    auto put = [&](int count, std::uint8_t key) {
        for (int i = 0; i < count; ++i) writer.Note(track, static_cast<std::uint64_t>(i + 1) * 480, key, 60);
    };
    put(easy, 72);
    put(normal, 84);
    put(advanced, 96);
    return CryptoHelper::EnCryptContentFile(writer.Bytes());
}

// Chart(5) with one more note of the given key (72 easy, 96 advanced) at `seconds`.
Bytes ChartWithLateNote(double seconds, std::uint8_t key) {
    MidiWriter writer(480);
    writer.Tempo(0, 0, 500000);
    for (int i = 0; i < 5; ++i) writer.Note(1, static_cast<std::uint64_t>(i + 1) * 480, 72, 60);
    for (int i = 0; i < 4; ++i) writer.Note(1, static_cast<std::uint64_t>(i + 1) * 480, 84, 60);
    for (int i = 0; i < 2; ++i) writer.Note(1, static_cast<std::uint64_t>(i + 1) * 480, 96, 60);
    writer.Note(1, static_cast<std::uint64_t>(seconds * 960.0), key, 60); // 960 ticks a second at 120 bpm
    return CryptoHelper::EnCryptContentFile(writer.Bytes());
}

Bytes ToneBytes() {
    return enginetest::ReadBytes(runtest::ToneMp3());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// The game scene's loader on an engine whose persistent folder is a fresh one, with the music
// player, and hooks that note what the run controller and the screen service would be given.
class SongControllerTest : public ::testing::Test {
public:
    SongControllerTest() {
        Debug::SetEchoToStderr(false);
        rig.engine.application().persistentDataPath = data.str();
        GSetting::GameMode = GameMode::NORMAL;
        GSetting::SongLength = 0.0f;
        loader = &GameObject::Create("SongController").AddComponent<SongController>();
        loader->hooks.PrepareGamePlay = [this](const Notes& e, const Notes& n, const Notes& a) {
            easy = e;
            normal = n;
            advance = a;
            ++prepared;
            if (prepareFails) prepareFails();
        };
        loader->hooks.ShowNoticeMessage = [this](const std::string& text) { notices.push_back(text); };
        loader->hooks.GetString = [](const std::string& key) { return "text of " + key; };
    }
    ~SongControllerTest() override { Debug::SetEchoToStderr(true); }

    fs::path Song(const std::string& file) const { return data.path() / "Songs" / file; }
    fs::path Builtin(int n) const { return data.path() / "bin" / ("data_" + std::to_string(n) + ".bin"); }

    // Starts the load and steps until it handed over or gave up (it must do one or the other).
    void Load(const std::string& name) {
        loader->OnLoadResourceDone(name);
        for (int i = 0; i < 30 && prepared == 0 && notices.empty(); ++i) rig.Frames(1);
        ASSERT_TRUE(prepared > 0 || !notices.empty()) << "the load neither handed over nor gave up";
        EXPECT_FALSE(loader->isLoadingMusic);
    }
    bool ShowedReadError() const { return notices == std::vector<std::string>{"text of READ_ERROR"}; }

    enginetest::TempDir data;
    runtest::AudioRig rig;
    SongController* loader = nullptr;
    Notes easy, normal, advance;
    int prepared = 0;
    std::function<void()> prepareFails;
    std::vector<std::string> notices;
};

TEST_F(SongControllerTest, LoadsTheMusicThenHandsOverTheThreeLayers) {
    WriteFile(Song("ode.mp3"), ToneBytes());
    WriteFile(Song("ode.bin"), Chart(6, 4, 2));
    Load("ode");
    ASSERT_EQ(prepared, 1);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(easy.size(), 6u);
    EXPECT_EQ(normal.size(), 4u);
    EXPECT_EQ(advance.size(), 2u);
    EXPECT_TRUE(loader->isLoadMusicDone);
    EXPECT_TRUE(loader->isLoadBinDone);
    EXPECT_FLOAT_EQ(GSetting::SongLength, easy.back().timeAppear);
    EXPECT_FLOAT_EQ(GSetting::SongLength, 3.0f);
    EXPECT_NEAR(SuperpoweredSDK::Instance->musicLength, 1.0f, 0.01f);
    EXPECT_EQ(loader->binFile, Song("ode.bin").string());
    EXPECT_EQ(loader->mp3File, Song("ode.mp3").string());
}

// The loader reads the files the downloader writes: those SongPath names for the song's path.
TEST_F(SongControllerTest, ReadsTheFilesSongPathNames) {
    for (const std::string path : {"ode.mp3", "a.mp3.mp3", "Jingle Bells (2).mp3"}) {
        SCOPED_TRACE(path);
        prepared = 0;
        const std::string mp3 = *SongPath::FileIn(data.str(), path, ".mp3");
        const std::string bin = *SongPath::FileIn(data.str(), path, ".bin");
        WriteFile(mp3, ToneBytes());
        WriteFile(bin, Chart(3));
        Load(SongPath::Stem(path));
        EXPECT_EQ(prepared, 1);
        EXPECT_EQ(loader->mp3File, mp3);
        EXPECT_EQ(loader->binFile, bin);
    }
}

TEST_F(SongControllerTest, FallbackChartIsDrawnFromOneToForty) {
    RandomSource random(99);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) seen.insert(SongController::DrawFallbackChart(random));
    EXPECT_EQ(seen.size(), 40u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 40);
}

// A song without a usable chart plays the built-in chart drawn for it, and keeps its own file
// as it was.
TEST_F(SongControllerTest, MissingOrEmptyChartPlaysTheDrawnBuiltInChart) {
    for (const bool emptyFile : {false, true}) {
        SCOPED_TRACE(emptyFile ? "empty chart" : "no chart");
        prepared = 0;
        const std::string name = emptyFile ? "empty" : "none";
        WriteFile(Song(name + ".mp3"), ToneBytes());
        if (emptyFile) WriteFile(Song(name + ".bin"), {});
        const std::uint64_t seed = emptyFile ? 7 : 8;
        RandomSource predict(seed);
        const int n = SongController::DrawFallbackChart(predict);
        WriteFile(Builtin(n), Chart(n + 1));  // each built-in chart told apart by its note count
        Random::InitState(seed);
        Load(name);
        ASSERT_EQ(prepared, 1);
        EXPECT_TRUE(notices.empty());
        EXPECT_EQ(easy.size(), static_cast<std::size_t>(n + 1)) << "built-in chart " << n;
        EXPECT_EQ(fs::exists(Song(name + ".bin")), emptyFile);
        EXPECT_TRUE(fs::exists(Builtin(n)));
    }
}

// Every way a load can fail ends in the READ_ERROR notice and no run; only a chart at fault is
// deleted (so the next start fetches it again), and only a damaged MP3 is deleted with it.
TEST_F(SongControllerTest, FailuresShowTheReadErrorAndDeleteOnlyTheFaultyFile) {
    struct Case {
        const char* what;
        std::function<void(SongControllerTest&)> arrange;
        bool chartKept;
        bool mp3Kept;
    };
    const Bytes garbage(300, 0x5A);
    const Case cases[] = {
        {"chart not decipherable", [&](auto& t) { WriteFile(t.Song("s.bin"), garbage); }, false, true},
        {"chart with one track", [](auto& t) { WriteFile(t.Song("s.bin"), Chart(5, 0, 0, 1)); }, false, true},
        {"chart without easy notes", [](auto& t) { WriteFile(t.Song("s.bin"), Chart(0, 5, 5)); }, false, true},
        {"chart deciphering to nothing",
         [](auto& t) { WriteFile(t.Song("s.bin"), CryptoHelper::EnCryptContentFile(Bytes{})); }, false, true},
        {"empty chart, built-in chart unreadable",
         [&](auto& t) {
             WriteFile(t.Song("s.bin"), {});
             for (int n = 1; n <= 40; ++n) WriteFile(t.Builtin(n), garbage);
         },
         false, true},
        {"no chart, no built-in charts", [](auto&) {}, false, true},
        {"run set-up finds the chart unplayable",
         [](auto& t) {
             WriteFile(t.Song("s.bin"), Chart(5));
             t.prepareFails = [] { throw ContentError("fewer than two break notes"); };
         },
         false, true},
        {"run set-up fails on a good chart",
         [](auto& t) {
             WriteFile(t.Song("s.bin"), Chart(5));
             t.prepareFails = [] { throw std::runtime_error("road builder bug"); };
         },
         true, true},
        {"music damaged",
         [&](auto& t) {
             WriteFile(t.Song("s.mp3"), Bytes(20000, 0x33));
             WriteFile(t.Song("s.bin"), Chart(5));
         },
         true, false},
        {"music missing",
         [](auto& t) {
             fs::remove(t.Song("s.mp3"));
             WriteFile(t.Song("s.bin"), Chart(5));
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data.path() / "Songs");
        fs::remove_all(data.path() / "bin");
        notices.clear();
        prepared = 0;
        prepareFails = nullptr;
        WriteFile(Song("s.mp3"), ToneBytes());
        c.arrange(*this);
        const bool hadChart = fs::exists(Song("s.bin"));
        Load("s");
        EXPECT_TRUE(ShowedReadError());
        EXPECT_EQ(fs::exists(Song("s.bin")), c.chartKept && hadChart);
        EXPECT_EQ(fs::exists(Song("s.mp3")), c.mp3Kept);
        rig.Frames(5);
        EXPECT_EQ(notices.size(), 1u) << "the loader never retries";
    }
}

// A song is handed over once its first second is decoded, while the rest decodes: a file that
// breaks off part way fails the load after the hand-over as a damaged one does before it (the
// notice, the MP3 deleted, the chart kept); a whole one plays on with no notice.
TEST_F(SongControllerTest, MusicBreakingOffAfterTheHandOverFailsTheLoadLikeDamagedMusic) {
    const Bytes song = enginetest::ReadBytes(fs::path(SONGROAD_SOURCE_DIR) / "assets/Songs/jingle_bells.mp3");
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "cut in half" : "whole");
        notices.clear();
        prepared = 0;
        WriteFile(Song("s.mp3"), broken ? Bytes(song.begin(), song.begin() + static_cast<long>(song.size() / 2)) : song);
        WriteFile(Song("s.bin"), Chart(5));
        Load("s");
        // A whole song is handed over; a cut one is too unless its check, on a worker, found the
        // cut first (a busy main thread): either way it must end as damaged music.
        if (!broken) {
            EXPECT_EQ(prepared, 1) << "handed over while the song still decoded";
        }
        EXPECT_LE(prepared, 1);
        // The file's check runs on a worker: whatever the machine's load, let it finish first.
        for (int i = 0; i < 5 || (rig.player->isDecoding && i < 600); ++i) {
            rig.engine.workers().WaitIdle(0.05);
            rig.Frames(1);
        }
        EXPECT_FALSE(rig.player->isDecoding);
        EXPECT_EQ(ShowedReadError(), broken);
        EXPECT_EQ(notices.size(), broken ? 1u : 0u);
        EXPECT_EQ(fs::exists(Song("s.mp3")), !broken);
        EXPECT_TRUE(fs::exists(Song("s.bin")));
    }
}

// The roads run to the last note, so a chart whose notes end long after its music (here 1 s) would
// build a road for days; past the road's end margin it is refused as unreadable and deleted.
TEST_F(SongControllerTest, AChartRunningPastItsMusicIsRefusedAndDeleted) {
    const struct {
        double at;
        std::uint8_t key;
        bool refused;
    } cases[] = {
        {7.5, 72, false}, {8.5, 72, true}, {8.5, 96, true}, {86400.0 * 3, 72, true}, {2.0e5, 96, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " s, key " + std::to_string(c.key));
        fs::remove_all(data.path() / "Songs");
        notices.clear();
        prepared = 0;
        WriteFile(Song("s.mp3"), ToneBytes());
        WriteFile(Song("s.bin"), ChartWithLateNote(c.at, c.key));
        Load("s");
        EXPECT_EQ(ShowedReadError(), c.refused);
        EXPECT_EQ(prepared, c.refused ? 0 : 1);
        EXPECT_EQ(fs::exists(Song("s.bin")), !c.refused);
        EXPECT_TRUE(fs::exists(Song("s.mp3")));
    }
}

TEST_F(SongControllerTest, SongPathsLeavingTheSongsFolderAreRefusedUntouched) {
    WriteFile(data.path() / "victim.bin", Chart(5));
    WriteFile(data.path() / "victim.mp3", ToneBytes());
    for (const char* name : {"../victim", "", "sub/../../victim", "bad\nname"}) {
        SCOPED_TRACE(name);
        notices.clear();
        Load(name);
        EXPECT_TRUE(ShowedReadError());
        EXPECT_EQ(prepared, 0);
    }
    EXPECT_TRUE(fs::exists(data.path() / "victim.bin"));
    EXPECT_TRUE(fs::exists(data.path() / "victim.mp3"));
}

} // namespace
