// The chart generator as a whole: the charts we ship are what it makes today from the committed beat
// maps (so a change to a song or to the generator cannot leave a stale chart behind), and a beat map
// it cannot use is refused with a reason and no chart written.
#include "../platform/TempDir.h"
#include "core/Difficulty.h"
#include "run/NoteData.h"
#include "run/NoteGeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = SONGROAD_SOURCE_DIR;

using enginetest::ReadFile;

// Gives each test a folder of its own and runs the generator there as a separate process, so exit
// codes and error texts are tested as a script would see them.
class ChartGen : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("songroad_chartgen_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Run {
        int exitCode;
        // What the generator wrote to its error stream, used both to explain a failure and to
        // check the reason for a refusal.
        std::string err;
    };
    Run Gen(const std::string& args) const {
        const std::string command = std::string(SONGROAD_BIN_DIR) + "/chartgen " + args + " >" +
                                    (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        // The error file is overwritten by each run, so it is read here, before another call can
        // replace it. An exit code of -1 means the process did not end normally.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "err.txt")};
    }

    fs::path dir;
};

TEST_F(ChartGen, ShippedSongChartsAreWhatTheBeatMapsMakeNow) {
    int songs = 0;
    for (const auto& entry : fs::directory_iterator(kSource / "tools/songs/beats")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        fs::path shipped = kSource / "assets/Songs" / (name + ".bin");
        // The song file decides where the chart belongs: with an mp3 in assets/Songs it lies
        // beside it, otherwise in mirror/Song. Looking for the mp3 and not the chart means a
        // bundled song that lacks its chart is still compared in the right place.
        if (!fs::exists(kSource / "assets/Songs" / (name + ".mp3")))
            shipped = kSource / "mirror/Song" / (name + ".bin");
        const fs::path made = dir / (name + ".bin");
        const Run run = Gen("song " + entry.path().string() + " " + made.string());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files. The loop
        // goes on afterwards and names each stale chart in one run.
        EXPECT_TRUE(ReadFile(made) == ReadFile(shipped)) << shipped << " is stale; run tools/chartgen/make_all.sh";
        ++songs;
    }
    // With no beat maps in the folder the loop would pass without having compared anything.
    EXPECT_GT(songs, 0);
}

TEST_F(ChartGen, ShippedBuiltInChartsAreWhatItMakesNow) {
    const Run run = Gen("builtin " + (dir / "bin").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (int n = 1; n <= 40; ++n) {
        const std::string name = "data_" + std::to_string(n) + ".bin";
        EXPECT_TRUE(ReadFile(dir / "bin" / name) == ReadFile(kSource / "assets/bin" / name))
            << name << " is stale; run tools/chartgen/make_all.sh";
    }
}

// A plain beat map without sections: a note on every beat for a minute, silent for four beats at 20 s.
TEST_F(ChartGen, WritesEveryKindOfGroupForAPlainBeatMap) {
    std::string melody;
    // At tempo 120 a beat lasts 0.5 s, so the notes run from 1 s to 58.5 s, inside the 60 s of
    // music. The gap begins at beat 40, which is 20 s.
    for (int beat = 2; beat < 118; ++beat) {
        if (beat >= 40 && beat < 44) continue;
        if (!melody.empty()) melody += ',';
        melody += "{\"tick\":";
        // Ticks count 480 to the beat, so beat 2 is written as tick 960.
        melody += std::to_string(beat * 480);
        melody += ",\"pitch\":";
        // The pitch climbs from 60 to 71 and starts over, so the melody is not one repeated note.
        melody += std::to_string(60 + beat % 12);
        melody += '}';
    }
    const fs::path beats = dir / "plain.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the generator reads it.
    std::ofstream(beats) << R"({"format":"songroad-beats-1","tempo":120,"length":62,"music_end":60,"melody":[)"
                         << melody << "]}";
    const fs::path out = dir / "plain.bin";
    const Run run = Gen("song " + beats.string() + " " + out.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string chart = ReadFile(out);
    const std::vector<std::uint8_t> bytes(chart.begin(), chart.end());
    // Loads the chart at one difficulty and gathers the notes that appear together. Three notes at
    // the same time in lanes 0, 1 and 2 become the single entry {0, 1, 2}.
    auto groups = [&](Difficulty difficulty) {
        std::vector<com::Norv::Data::NoteData> notes;
        // The notes are used right after this call, so the test relies on the callback having run
        // by the time it returns.
        com::Norv::Data::NoteGeneration::LoadFileContent(
            bytes, difficulty, [&](const auto& list) { notes = list; }, nullptr);
        std::vector<std::vector<int>> codes;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // Only neighbours are compared, so notes of one group must follow each other in the
            // list. The first note always opens a group.
            if (i == 0 || notes[i].timeAppear != notes[i - 1].timeAppear) codes.emplace_back();
            codes.back().push_back(notes[i].stringIndex);
        }
        return codes;
    };
    // Counts groups whose codes match in number and order, so {4} does not also count {0, 4}.
    auto count = [](const std::vector<std::vector<int>>& all, std::vector<int> codes) {
        return std::count(all.begin(), all.end(), codes);
    };
    const auto easy = groups(Difficulty::Easy), normal = groups(Difficulty::Normal), advanced = groups(Difficulty::Advanced);
    EXPECT_EQ(count(easy, {4}), 2);
    EXPECT_GT(count(easy, {0, 1, 2}), 0) << "gates every eight bars";
    // The gold may stand in any of the four lanes, so the four counts are added up. At least three
    // are asked for, although four beats are silent.
    EXPECT_GE(count(easy, {0, 4}) + count(easy, {1, 4}) + count(easy, {2, 4}) + count(easy, {3, 4}), 3)
        << "gold on the silent beats";
    EXPECT_EQ(count(advanced, {4}), 3) << "a mystery box per road";
    EXPECT_GT(count(advanced, {0, 2}), 0) << "a four-lane stretch";
    // For the middle difficulty it is enough that the chart yields notes at all.
    EXPECT_GT(normal.size(), 0u);
}

TEST_F(ChartGen, ItsChartsAreEncipheredAsTheChartToolEnciphers) {
    // The generator test above holds this same file to be exactly what chartgen makes, so the
    // shipped copy can stand for its output here.
    const fs::path shipped = kSource / "assets/bin/data_1.bin";
    const std::string tool = std::string(SONGROAD_BIN_DIR) + "/chart ";
    const fs::path midi = dir / "data_1.mid", again = dir / "data_1.bin";
    // Decoding and encoding again must return the same bytes, which fails if the two programs
    // encipher differently. A plain comparison with 0 is enough, as that status means a normal
    // exit with code 0.
    ASSERT_EQ(std::system((tool + "decode " + shipped.string() + " " + midi.string()).c_str()), 0);
    ASSERT_EQ(std::system((tool + "encode " + midi.string() + " " + again.string()).c_str()), 0);
    EXPECT_TRUE(ReadFile(again) == ReadFile(shipped));
}

TEST_F(ChartGen, RefusesABeatMapItCannotUse) {
    // Ends in a comma and leaves out the length, so each case can add its own length and melody.
    const std::string head = R"({"format":"songroad-beats-1","tempo":120,"sections":[],)";
    // Two notes in good order, shared by the cases whose fault lies elsewhere, so that the melody
    // is not the reason for the refusal.
    const std::string onsets = R"("melody":[{"tick":960,"pitch":60},{"tick":1440,"pitch":62}])";
    const struct {
        const char* what;
        std::string text;
        // A piece of the expected error text. It shows that the map was refused for this reason
        // and not for another that happens to share the exit code.
        const char* reason;
    } cases[] = {
        {"not JSON", "{ \"format\": ", "is not JSON"},
        {"another format", R"({"format":"midi","tempo":120,"length":60,"sections":[],)" + onsets + "}", "not a beat map"},
        {"no tempo", R"({"format":"songroad-beats-1","length":60,"sections":[],)" + onsets + "}", "tempo"},
        {"no melody", head + R"("length":60,"melody":[]})", "no tempo, length or melody"},
        {"too short for three roads", head + R"("length":12,)" + onsets + "}", "too short for three roads"},
        {"onsets out of order", head + R"("length":60,"melody":[{"tick":960,"pitch":60},{"tick":480,"pitch":62}]})",
         "not in time order"},
    };
    for (const auto& c : cases) {
        const fs::path beats = dir / "beats.json";
        // Opening the stream empties the file, so each case replaces the text of the one before.
        std::ofstream(beats) << c.text;
        const fs::path out = dir / "chart.bin";
        const Run run = Gen("song " + beats.string() + " " + out.string());
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
        // The output path is the same for all cases, so a chart written by one refusal would also
        // be noticed in those after it.
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }
    // A beat map that does not exist must end in the ordinary refusal code, not in the -1 of a
    // crash.
    EXPECT_EQ(Gen("song " + (dir / "missing.json").string() + " " + (dir / "chart.bin").string()).exitCode, 1);
}

} // namespace
