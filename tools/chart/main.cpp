// The chart maker: turns MIDI files into enciphered charts and back, prints a chart's note list for
// one difficulty, and writes sample MIDI files (test fixtures, fuzz seeds, placeholder content).
#include "core/Difficulty.h"
#include "platform/engine/Debug.h"
#include "platform/midi/MidiReader.h"
#include "platform/midi/MidiWriter.h"
#include "run/ContentError.h"
#include "run/ContentNoteGenerator.h"
#include "run/CryptoHelper.h"
#include "run/NoteGeneration.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using com::Norv::Content::ContentError;
using com::Norv::Content::CryptoHelper;
using com::Norv::Data::ContentNoteGenerator;
using com::Norv::Data::NoteData;
using com::Norv::Data::NoteDataType;
using com::Norv::Data::NoteGeneration;

// ParseDifficulty casts an index in this list straight to Difficulty, so the order must match the
// enum's values: "Normal" is index 2.
constexpr std::array<std::string_view, 5> DifficultyNames = {"SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"};

// Returns 2 where Fail returns 1, so a script can tell a wrong command line from a job that
// failed.
int Usage() {
    std::fprintf(stderr,
                 "usage: chart encode IN.mid OUT.bin\n"
                 "       chart decode IN.bin OUT.mid\n"
                 "       chart notes IN.bin DIFFICULTY   (SuperEasy, Easy, Normal, Advanced, SuperHard)\n"
                 "       chart sample OUT.mid [NOTES [TRACKS [SEED]]]\n");
    return 2;
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "chart: %s\n", message.c_str());
    return 1;
}

// An empty file gives an empty vector; nullopt means that the file could not be opened or that
// reading broke off.
std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a full disk shows up in the result. A failed
    // open also ends here, because it leaves the stream in a failed state and write then does
    // nothing.
    out.close();
    return static_cast<bool>(out);
}

// The match is exact and case-sensitive: "easy" gives nullopt.
std::optional<Difficulty> ParseDifficulty(std::string_view name) {
    for (std::size_t i = 0; i < DifficultyNames.size(); ++i)
        if (DifficultyNames[i] == name) return static_cast<Difficulty>(i);
    return std::nullopt;
}

std::string Number(float value) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal separator is a point on every machine, as JSON
    // needs.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

const char* TypeName(NoteDataType type) {
    // Leaving out a default lets the compiler warn when an enumerator has no case; a value outside
    // the enum falls through to "Single".
    switch (type) {
    case NoteDataType::Single: return "Single";
    case NoteDataType::Multi: return "Multi";
    case NoteDataType::Slash: return "Slash";
    case NoteDataType::Shake: return "Shake";
    }
    return "Single";
}

// Floats are written in their shortest form that reads back to the same single-precision value.
std::string NoteJson(const NoteData& n) {
    std::string line = "{\"timeAppear\":" + Number(n.timeAppear);
    line += ",\"nodeID\":" + std::to_string(n.nodeID);
    line += ",\"duration\":" + Number(n.duration);
    line += ",\"stringIndex\":" + std::to_string(n.stringIndex);
    line += ",\"noteOrder\":" + std::to_string(n.noteOrder);
    // The type name comes from the fixed list in TypeName, so it needs no JSON escaping.
    line += std::string(",\"type\":\"") + TypeName(n.type) + "\"";
    line += std::string(",\"isSlash\":") + (n.isSlash ? "true" : "false");
    line += std::string(",\"isShake\":") + (n.isShake ? "true" : "false");
    line += ",\"numberNoteID\":" + std::to_string(n.numberNoteID) + "}";
    return line;
}

// Runs its checks from cheap to costly and opens the output only when all have passed, so a
// refused MIDI file leaves an existing chart as it was. The bytes enciphered are the ones read,
// not a rewritten copy.
int Encode(const std::string& in, const std::string& out) {
    const auto midi = ReadAll(in);
    if (!midi) return Fail("cannot read " + in);
    // Refuse what the game could not read, so a broken chart is caught here and not on a phone.
    std::string error;
    const auto file = MidiReader::Read(*midi, &error);
    if (!file) return Fail(in + " is not a readable MIDI file: " + error);
    if (file->tracks.size() < 2) return Fail(in + " has fewer than two tracks; a chart needs at least two");
    // The game refuses a chart whose notes do not pair up, and one without easy notes has no road.
    std::size_t easyNotes = 0;
    try {
        // The list itself is dropped and only its size kept. The count is read right after this
        // call, so the callback must have run by the time it returns.
        ContentNoteGenerator().GenerateNotes(
            *midi, Difficulty::Easy, nullptr, [&](const std::vector<NoteData>& notes) { easyNotes = notes.size(); },
            nullptr);
    } catch (const ContentError& e) {
        return Fail(in + " cannot be a chart: " + e.what());
    }
    if (easyNotes == 0) return Fail(in + " has no easy notes (keys 0-59, 65-83, 89-95, 103-119, 125-127); the game cannot build a road from it");
    try {
        if (!WriteAll(out, CryptoHelper::EnCryptContentFile(*midi))) return Fail("cannot write " + out);
    } catch (const ContentError& e) {
        return Fail(e.what());
    }
    return 0;
}

int Decode(const std::string& in, const std::string& out) {
    const auto bytes = ReadAll(in);
    if (!bytes) return Fail("cannot read " + in);
    try {
        // Deciphering happens before WriteAll is entered, so a chart that throws here does not
        // truncate an existing output file.
        if (!WriteAll(out, CryptoHelper::DeCryptContentFile(*bytes))) return Fail("cannot write " + out);
    } catch (const ContentError& e) {
        return Fail("unreadable chart " + in + ": " + e.what());
    }
    return 0;
}

int Notes(const std::string& in, std::string_view difficultyName) {
    const auto difficulty = ParseDifficulty(difficultyName);
    if (!difficulty) return Fail("unknown difficulty '" + std::string(difficultyName) + "'");
    const auto bytes = ReadAll(in);
    if (!bytes) return Fail("cannot read " + in);
    std::vector<NoteData> notes;
    // Tells an empty note list from no list at all: a chart without notes at this difficulty
    // prints nothing and still succeeds.
    bool complete = false;
    std::string failure;
    try {
        NoteGeneration::LoadFileContent(
            *bytes, *difficulty,
            [&](const std::vector<NoteData>& list) {
                notes = list;
                complete = true;
            },
            [&](const std::string& message) { failure = message; });
    } catch (const ContentError& e) {
        failure = e.what();
    }
    // A failure can come through the callback or as an exception; both end up in the one message,
    // with a fallback when neither left any text.
    if (!complete) return Fail("unreadable chart " + in + ": " + (failure.empty() ? "no notes produced" : failure));
    std::string output;
    for (const NoteData& n : notes) output += NoteJson(n) + "\n";
    std::fwrite(output.data(), 1, output.size(), stdout);
    // Output may sit in the buffer until now, so the flush result is what reveals a failed write.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// A deterministic sample chart: a tempo track and note tracks over the easy, normal and advanced
// bands (with some keys outside them), short and held notes, repeated keys and chords.
std::vector<std::uint8_t> SampleMidi(int noteCount, int trackCount, std::uint32_t seed) {
    // 72 to 76 and 84 to 88 are places 0 to 4 of their octaves (key modulo 12), the codes that
    // stand for lanes and the marker.
    constexpr std::array<std::uint8_t, 16> keys = {72, 73, 74, 75, 76, 84, 85, 86, 87, 88, 96, 99, 102, 60, 80, 110};
    // The standard fixes the output of mt19937, and plain remainders avoid the distributions,
    // whose results differ between libraries. Adding, removing or reordering a draw changes every
    // later note for the same seed.
    std::mt19937 random(seed);
    MidiWriter writer(480);
    const int tempoTrack = writer.AddTrack();
    writer.TrackName(tempoTrack, "tempo");
    // In MIDI's microseconds per quarter note, 400000 to 599999 is 150 down to about 100 beats per
    // minute.
    writer.Tempo(tempoTrack, 0, 400000 + static_cast<std::uint32_t>(random() % 200000));
    for (int t = 1; t < trackCount; ++t) writer.AddTrack();
    std::vector<std::uint64_t> trackTick(static_cast<std::size_t>(trackCount), 0);
    for (int i = 0; i < noteCount; ++i) {
        // Notes go to tracks 1 and up, leaving track 0 to the tempo; this counts on the writer
        // numbering tracks in the order they were added.
        const int track = trackCount > 1 ? 1 + static_cast<int>(random() % static_cast<unsigned>(trackCount - 1)) : 0;
        auto& tick = trackTick[static_cast<std::size_t>(track)];
        const bool chord = random() % 5 == 0;
        // Each track has its own clock. A chord note leaves it alone and starts with the track's
        // previous note; otherwise it moves 120 to 480 ticks, a quarter beat to a whole one.
        if (!chord) tick += 120 * (1 + random() % 4);
        const std::uint8_t key = keys[random() % keys.size()];
        const bool held = random() % 4 == 0;
        const std::uint64_t length = held ? 87 + random() % 900 : 30 + random() % 57;
        // Velocity starts at 1 because MIDI reads a note-on with velocity 0 as a note-off.
        writer.Note(track, tick, key, length, static_cast<std::uint8_t>(1 + random() % 127));
    }
    return writer.Bytes();
}

int Sample(const std::string& out, int notes, int tracks, std::uint32_t seed) {
    // Two tracks are the least that Encode accepts. Zero notes is allowed and gives tracks without
    // notes.
    if (notes < 0 || tracks < 2 || tracks > 64) return Fail("sample needs NOTES >= 0 and 2 <= TRACKS <= 64");
    return WriteAll(out, SampleMidi(notes, tracks, seed)) ? 0 : Fail("cannot write " + out);
}

std::optional<long> ParseLong(const char* text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text, text + std::strlen(text), value);
    // The whole argument must be a number: "12x" stops at the x and is refused, as are empty text,
    // a leading plus and a value too big for long.
    if (ec != std::errc() || *end != '\0') return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char** argv) {
    // The tool speaks for itself on standard error; the log's own lines would only repeat it.
    Debug::SetEchoToStderr(false);
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "encode" && argc == 4) return Encode(argv[2], argv[3]);
    if (command == "decode" && argc == 4) return Decode(argv[2], argv[3]);
    if (command == "notes" && argc == 4) return Notes(argv[2], argv[3]);
    if (command == "sample" && argc >= 3 && argc <= 6) {
        // A missing argument takes its default, while one that does not parse becomes nullopt and
        // leads to the usage text.
        const auto notes = argc > 3 ? ParseLong(argv[3]) : std::optional<long>(2000);
        const auto tracks = argc > 4 ? ParseLong(argv[4]) : std::optional<long>(3);
        const auto seed = argc > 5 ? ParseLong(argv[5]) : std::optional<long>(1);
        if (!notes || !tracks || !seed || *notes > 1000000) return Usage();
        return Sample(argv[2], static_cast<int>(*notes), static_cast<int>(*tracks), static_cast<std::uint32_t>(*seed));
    }
    return Usage();
}
