// The chart generator: writes a song's chart from its beat map, or the 40 built-in charts, enciphered
// with the content key. Each chart is read back as the game reads it before it is written.
#include "BeatMap.h"
#include "ChartPlan.h"
#include "ChartPlanner.h"
#include "ChartWriter.h"
#include "SyntheticSong.h"

#include "core/Difficulty.h"
#include "run/ContentError.h"
#include "run/ContentNoteGenerator.h"
#include "run/CryptoHelper.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using com::Norv::Content::ContentError;
using com::Norv::Content::CryptoHelper;
using com::Norv::Data::ContentNoteGenerator;
using com::Norv::Data::NoteData;

int Usage() {
    std::fprintf(stderr,
                 "usage: chartgen song BEATS.json OUT.bin [OUT.mid]   chart of one song from its beat map\n"
                 "       chartgen builtin DIR                         DIR/data_1.bin ... DIR/data_40.bin\n");
    return 2;
}

// The stream is closed before its state is tested because buffered bytes may only reach the disk
// on close. An open, write or flush failure therefore all end in false. An existing file is
// emptied first.
bool WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// Counts codes rather than groups, since ChartWriter::Midi writes one note per code: groups of 2,
// 1 and 3 codes give 6.
std::size_t NoteCount(const std::vector<ChartPlan::Group>& groups) {
    std::size_t count = 0;
    for (const auto& group : groups) count += group.codes.size();
    return count;
}

// Reads the enciphered chart back layer by layer and compares it with its plan: every note arrives in
// its layer, the easy layer holds exactly the two planned break notes, and nothing lies past the music.
std::string ReadBack(const std::vector<std::uint8_t>& chart, const ChartPlan& plan, double length) {
    const auto midi = CryptoHelper::DeCryptContentFile(chart);
    const struct {
        // The groups are held by reference, so the plan must outlive this table.
        Difficulty difficulty;
        const std::vector<ChartPlan::Group>& groups;
    } layers[] = {
        {Difficulty::Easy, plan.easy}, {Difficulty::Normal, plan.normal}, {Difficulty::Advanced, plan.advanced}};
    for (const auto& layer : layers) {
        std::vector<NoteData> notes;
        // The list is copied out so that it can still be checked after the callback and the
        // temporary generator are gone.
        ContentNoteGenerator().GenerateNotes(midi, layer.difficulty, nullptr,
                                             [&](const std::vector<NoteData>& list) { notes = list; }, nullptr);
        if (notes.size() != NoteCount(layer.groups)) return "a layer lost or gained notes";
        const double planned[2] = {plan.Seconds(plan.firstBreak), plan.Seconds(plan.secondBreak)};
        for (const auto& note : notes) {
            if (note.timeAppear > length) return "a note lies past the end of the music";
            // ChartWriter rounds the tempo to whole microseconds per quarter, so times may drift
            // slightly from the plan. At 170 bpm, 352941 is written for 352941.18, about 0.075 ms
            // over 425 beats, well inside the 1 ms allowed here.
            const bool isBreak = layer.difficulty == Difficulty::Easy && note.stringIndex == 4 &&
                                 (std::abs(note.timeAppear - planned[0]) < 0.001 ||
                                  std::abs(note.timeAppear - planned[1]) < 0.001);
            // The clearance holds for every layer, and only the easy break notes themselves are
            // exempt. With a break at 40 s, a note at 39.25 s passes and one at 39.3 s fails.
            for (double at : planned)
                if (!isBreak && std::abs(note.timeAppear - at) < ChartPlanner::BreakClearance - 0.001)
                    return "a note lies in the clear time around a break";
        }
        if (layer.difficulty != Difficulty::Easy) continue;
        std::vector<float> breaks;
        // Notes sharing one instant count as a single break, because each is compared with the
        // note just before it: times 40, 40 and 80 give two entries.
        for (std::size_t i = 0; i < notes.size(); ++i)
            if (notes[i].stringIndex == 4 && (i == 0 || notes[i].timeAppear != notes[i - 1].timeAppear))
                breaks.push_back(notes[i].timeAppear);
        // The size is tested first, so both elements exist when they are read.
        if (breaks.size() != 2 || std::abs(breaks[0] - plan.Seconds(plan.firstBreak)) > 0.001 ||
            std::abs(breaks[1] - plan.Seconds(plan.secondBreak)) > 0.001)
            return "the easy layer does not hold exactly the two planned break notes";
    }
    return {};
}

// Three roads of a few seconds each, with a clear second around each break, need about this much music.
constexpr double ShortestSong = 20.0;

// Returns the process exit code. The output files are opened only after the read-back succeeds, so
// a chart that fails it leaves an earlier file untouched.
int Write(const BeatMap& map, const std::string& out, const std::string& midiOut) {
    if (map.musicEnd < ShortestSong) {
        std::fprintf(stderr, "chartgen: %s: the music ends at %.2f s, too short for three roads (%.0f s at least)\n",
                     map.name.c_str(), map.musicEnd, ShortestSong);
        return 1;
    }
    const ChartPlan plan = ChartPlanner::Plan(map);
    const auto midi = ChartWriter::Midi(plan);
    std::vector<std::uint8_t> chart;
    try {
        chart = CryptoHelper::EnCryptContentFile(midi);
        const std::string fault = ReadBack(chart, plan, map.length);
        if (!fault.empty()) {
            std::fprintf(stderr, "chartgen: %s: %s; nothing written\n", map.name.c_str(), fault.c_str());
            return 1;
        }
    } catch (const ContentError& e) {
        std::fprintf(stderr, "chartgen: %s: %s\n", map.name.c_str(), e.what());
        return 1;
    }
    // The enciphered chart goes first, so it stays on disk even if the optional plain MIDI copy
    // then fails.
    if (!WriteAll(out, chart)) {
        std::fprintf(stderr, "chartgen: cannot write %s\n", out.c_str());
        return 1;
    }
    if (!midiOut.empty() && !WriteAll(midiOut, midi)) {
        std::fprintf(stderr, "chartgen: cannot write %s\n", midiOut.c_str());
        return 1;
    }
    std::printf("%s: %.2f s, %g bpm, %s\n", map.name.c_str(), map.length, map.tempo, plan.Describe().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Both commands read argv[2], so this guard must come before them.
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    // argc includes the program name: 4 means no MIDI copy, 5 adds its path. Any other count falls
    // through to the usage text.
    if (command == "song" && (argc == 4 || argc == 5)) {
        std::string error;
        const auto map = BeatMap::Load(argv[2], error);
        if (!map) {
            std::fprintf(stderr, "chartgen: %s\n", error.c_str());
            return 1;
        }
        return Write(*map, argv[3], argc == 5 ? argv[4] : "");
    }
    if (command == "builtin" && argc == 3) {
        const std::filesystem::path dir = argv[2];
        // With an error code the call reports failure without throwing; a directory that cannot be
        // made then shows up as a failed write in Write.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        for (int n = 1; n <= 40; ++n) {
            const BeatMap map = SyntheticSong::Make(n);
            // Stops at the first chart that fails and passes its code on; the charts already
            // written remain.
            if (const int rc = Write(map, (dir / (map.name + ".bin")).string(), ""); rc != 0) return rc;
        }
        return 0;
    }
    return Usage();
}
