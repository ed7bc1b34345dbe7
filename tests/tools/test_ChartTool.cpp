/*
 * Runs the built chart program as a child process and checks its sample, encode, decode and notes
 * commands through exit codes, captured output and the files they leave behind. The fixture gives
 * each test a scratch directory that holds the input files as well as the captured stdout and
 * stderr. A test usually makes a MIDI file with sample, turns it into a chart with encode, and
 * then reads it back, so each step needs the one before it to have succeeded. The notes output is
 * compared with what NoteGeneration loads from the same bytes.
 */
#include "platform/midi/MidiWriter.h"
#include "run/NoteGeneration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using com::Norv::Data::NoteData;
using com::Norv::Data::NoteGeneration;

struct ToolRun {
    int exitCode;
    std::string out, err;
};

class ChartTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests apart when several test processes
        // run at once.
        dir = fs::temp_directory_path() / ("songroad_chart_tool_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier run with the same process id would otherwise bring stale
        // files into this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // The arguments go to the shell unquoted, so a space in a path would split it in two. Every
    // call overwrites out.txt and err.txt; the result holds their contents as strings, so earlier
    // results stay valid.
    ToolRun Chart(const std::string& args) const {
        const std::string command = std::string(SONGROAD_BIN_DIR) + "/chart " + args + " >" + Path("out.txt") +
                                    " 2>" + Path("err.txt");
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code: exit code 1 usually arrives as 256.
        // WEXITSTATUS has a meaning only after a normal exit, so anything else is reported as -1.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(Path("out.txt")), Read(Path("err.txt"))};
    }

    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir;
};

// A final newline adds no extra entry: "a\nb\n" gives two lines, while a blank line in the middle
// still counts as one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(ChartTool, NotesPrintsEveryFieldOfEachNoteInListOrder) {
    ASSERT_EQ(Chart("sample " + Path("song.mid") + " 3000 4 9").exitCode, 0);
    ASSERT_EQ(Chart("encode " + Path("song.mid") + " " + Path("song.bin")).exitCode, 0);
    const std::string chart = Read(Path("song.bin"));
    const std::vector<std::uint8_t> chartBytes(chart.begin(), chart.end());

    for (const char* name : {"Easy", "Normal", "Advanced"}) {
        const ToolRun run = Chart("notes " + Path("song.bin") + " " + name);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<NoteData> expected;
        const Difficulty difficulty = std::string(name) == "Easy"     ? Difficulty::Easy
                                      : std::string(name) == "Normal" ? Difficulty::Normal
                                                                      : Difficulty::Advanced;
        // The callback fills expected by reference and has to run before this call returns,
        // because the list is used straight away.
        NoteGeneration::LoadFileContent(chartBytes, difficulty, [&](const auto& notes) { expected = notes; }, nullptr);
        const auto lines = Lines(run.out);
        ASSERT_EQ(lines.size(), expected.size()) << name;
        // Keeps the loop below from passing on a nearly empty chart.
        ASSERT_GT(lines.size(), 100u);
        bool sawHeld = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // ordered_json keeps the keys in the order they were printed; plain nlohmann::json
            // would sort them by name and hide a change of order.
            const auto json = nlohmann::ordered_json::parse(lines[i]);
            std::vector<std::string> keys;
            for (const auto& item : json.items()) keys.push_back(item.key());
            ASSERT_EQ(keys, (std::vector<std::string>{"timeAppear", "nodeID", "duration", "stringIndex", "noteOrder",
                                                      "type", "isSlash", "isShake", "numberNoteID"}));
            const NoteData& n = expected[i];
            // Floats are printed so that they read back to the very same value.
            EXPECT_EQ(json["timeAppear"].get<float>(), n.timeAppear) << lines[i];
            EXPECT_EQ(json["duration"].get<float>(), n.duration) << lines[i];
            EXPECT_EQ(json["nodeID"].get<int>(), n.nodeID);
            EXPECT_EQ(json["stringIndex"].get<int>(), n.stringIndex);
            // The order is checked against the line's own index, so numbering has to start at 0
            // and have no gaps.
            EXPECT_EQ(json["noteOrder"].get<int>(), static_cast<int>(i));
            EXPECT_EQ(json["type"].get<std::string>(), n.duration > 0 ? "Multi" : "Single");
            EXPECT_EQ(json["isSlash"].get<bool>(), false);
            EXPECT_EQ(json["isShake"].get<bool>(), false);
            EXPECT_EQ(json["numberNoteID"].get<int>(), 0);
            // At least one held note per difficulty is required, or the "Multi" case would go
            // unchecked.
            sawHeld |= n.duration > 0;
        }
        EXPECT_TRUE(sawHeld) << name;
    }
}

TEST_F(ChartTool, DecodeGivesBackTheMidiFile) {
    ASSERT_EQ(Chart("sample " + Path("a.mid") + " 500").exitCode, 0);
    ASSERT_EQ(Chart("encode " + Path("a.mid") + " " + Path("a.bin")).exitCode, 0);
    // Without this, an encode and a decode that merely copied the file would pass the round trip.
    EXPECT_NE(Read(Path("a.bin")), Read(Path("a.mid")));
    ASSERT_EQ(Chart("decode " + Path("a.bin") + " " + Path("b.mid")).exitCode, 0);
    EXPECT_EQ(Read(Path("b.mid")), Read(Path("a.mid")));
}

TEST_F(ChartTool, UnreadableChartsGiveOneErrorLineAndExitOne) {
    ASSERT_EQ(Chart("sample " + Path("a.mid") + " 200").exitCode, 0);
    ASSERT_EQ(Chart("encode " + Path("a.mid") + " " + Path("a.bin")).exitCode, 0);
    const std::string good = Read(Path("a.bin"));
    const std::string mid = Read(Path("a.mid"));
    // Keeps only the first 37 bytes of a valid chart, so the file starts correctly but ends too
    // soon.
    Write(Path("cut.bin"), std::vector<std::uint8_t>(good.begin(), good.begin() + 37));
    Write(Path("empty.bin"), {});
    Write(Path("plain.bin"), std::vector<std::uint8_t>(mid.begin(), mid.end()));
    MidiWriter oneTrack(480, 0);
    oneTrack.Note(0, 0, 72, 100);
    Write(Path("one.mid"), oneTrack.Bytes());
    MidiWriter noEasy;
    noEasy.Note(1, 0, 86, 100);
    Write(Path("noeasy.mid"), noEasy.Bytes());
    MidiWriter unpaired;
    // A note end with no note start before it.
    unpaired.NoteOff(1, 0, 72);
    Write(Path("unpaired.mid"), unpaired.Bytes());

    const std::string cases[] = {
        "notes " + Path("cut.bin") + " Easy",
        "notes " + Path("empty.bin") + " Easy",
        "notes " + Path("plain.bin") + " Normal",
        "notes " + Path("missing.bin") + " Easy",
        "notes " + Path("a.bin") + " Hard",
        "decode " + Path("cut.bin") + " " + Path("x.mid"),
        "encode " + Path("one.mid") + " " + Path("x.bin"),
        "encode " + Path("noeasy.mid") + " " + Path("x.bin"),
        "encode " + Path("unpaired.mid") + " " + Path("x.bin"),
        "encode " + Path("a.bin") + " " + Path("x.bin"),
    };
    for (const std::string& args : cases) {
        const ToolRun run = Chart(args);
        EXPECT_EQ(run.exitCode, 1) << args;
        EXPECT_EQ(run.out, "") << args;
        const auto lines = Lines(run.err);
        // This has to be an ASSERT, since lines[0] is read next and does not exist when stderr is
        // empty.
        ASSERT_EQ(lines.size(), 1u) << args << "\n" << run.err;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: a later "chart: " gives npos, not 0.
        EXPECT_EQ(lines[0].rfind("chart: ", 0), 0u) << lines[0];
    }
    // All the failing encode cases name x.bin as their output, so one check shows that none of
    // them left a file there.
    EXPECT_FALSE(fs::exists(Path("x.bin")));
}

} // namespace
