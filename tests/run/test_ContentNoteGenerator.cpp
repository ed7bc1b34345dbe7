/*
 * Runs ContentNoteGenerator on MIDI charts built in code with MidiWriter and compares the note
 * list of one difficulty band with a known answer. A chart's bytes go in, Generate takes the list
 * from the completion callback, and the tests check each note's fields and its place in the list.
 * Small hand-made charts cover one pairing or timing rule apiece, and a 6000-note chart checks the
 * rules together. Failure has two routes: an unreadable chart throws ContentError, while empty
 * content goes to the error callback and a logged warning, which LogCapture picks up.
 */
#include "platform/engine/Debug.h"
#include "platform/midi/MidiWriter.h"
#include "run/ContentError.h"
#include "run/ContentNoteGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using com::Norv::Content::ContentError;
using com::Norv::Data::ContentNoteGenerator;
using com::Norv::Data::NoteData;
using com::Norv::Data::NoteDataType;

// Returns the list handed to the completion callback. The lambdas write to locals by reference and
// completed is checked right after the call, so this relies on GenerateNotes calling back before
// it returns. An error report fails the test and leaves the result empty.
std::vector<NoteData> Generate(const std::vector<std::uint8_t>& midi, Difficulty difficulty) {
    std::vector<NoteData> result;
    bool completed = false;
    ContentNoteGenerator().GenerateNotes(
        midi, difficulty, nullptr,
        [&](const std::vector<NoteData>& notes) {
            result = notes;
            completed = true;
        },
        [](const std::string& message) { ADD_FAILURE() << "unexpected error: " << message; });
    EXPECT_TRUE(completed);
    return result;
}

// The cases sit on both sides of each band's edges. Easy is the fallback as well as a band: keys
// in the gaps, such as 65 to 83 or 103 to 119, and those below 60 or above 124 all land there.
TEST(ContentNoteGenerator, KeyBands) {
    const struct {
        int key;
        Difficulty band;
    } cases[] = {
        {0, Difficulty::Easy},       {59, Difficulty::Easy},      {60, Difficulty::SuperEasy}, {64, Difficulty::SuperEasy},
        {65, Difficulty::Easy},      {71, Difficulty::Easy},      {72, Difficulty::Easy},      {76, Difficulty::Easy},
        {77, Difficulty::Easy},      {83, Difficulty::Easy},      {84, Difficulty::Normal},    {88, Difficulty::Normal},
        {89, Difficulty::Easy},      {95, Difficulty::Easy},      {96, Difficulty::Advanced},  {102, Difficulty::Advanced},
        {103, Difficulty::Easy},     {119, Difficulty::Easy},     {120, Difficulty::SuperHard}, {124, Difficulty::SuperHard},
        {125, Difficulty::Easy},     {127, Difficulty::Easy},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentNoteGenerator::GetSuitableDifficulty(static_cast<std::uint8_t>(c.key)), c.band) << c.key;
}

// Times and durations are in seconds. A Single note is expected to have duration 0, however many
// ticks it was held.
struct Expected {
    float time;
    int key;
    float duration;
    NoteDataType type;
};

constexpr auto Single = NoteDataType::Single;
constexpr auto Multi = NoteDataType::Multi;

// One chart and the list it must give for one difficulty. The band filter is part of each case, so
// a chart may hold notes that the expected list leaves out.
struct GenerationCase {
    const char* name;
    std::function<void(MidiWriter&)> build; // tracks 0 and 1 always exist
    Difficulty difficulty;
    std::vector<Expected> notes;
    // Last and with a default, so that a case can leave it out; the half-second case passes 480.
    std::uint16_t division = 500; // with the default tempo one tick is one millisecond
};

std::vector<GenerationCase> GenerationCases() {
    return {
        {"a velocity-0 Note-On closes a note",
         [](MidiWriter& w) {
             w.NoteOn(1, 0, 72, 100);
             w.NoteOn(1, 200, 72, 0);
         },
         Difficulty::Easy,
         {{0.0f, 72, 0.2f, Multi}}},
        {"86 ticks is short, 87 is held",
         [](MidiWriter& w) {
             // The limit counts ticks, not time: 86 ticks give a Single with duration 0, 87 give a
             // Multi of 0.087 s. The song-sized test expects the same 86 at 96 ticks per quarter
             // note, where a tick is longer.
             w.Note(1, 0, 73, 86);
             w.Note(1, 1000, 74, 87);
         },
         Difficulty::Easy,
         {{0.0f, 73, 0.0f, Single}, {1.0f, 74, 0.087f, Multi}}},
        {"keys 76 and 77 are easy",
         [](MidiWriter& w) {
             w.Note(1, 0, 76, 10);
             // Key 64 belongs to another band and drops out. The order numbers leave no gap for
             // it: key 77 gets noteOrder 1, not 2.
             w.Note(1, 100, 64, 10);
             w.Note(1, 200, 77, 10);
         },
         Difficulty::Easy,
         {{0.0f, 76, 0.0f, Single}, {0.2f, 77, 0.0f, Single}}},
        {"key 64 is super easy",
         [](MidiWriter& w) {
             w.Note(1, 0, 76, 10);
             w.Note(1, 100, 64, 10);
         },
         Difficulty::SuperEasy,
         {{0.1f, 64, 0.0f, Single}}},
        {"the advanced band ends at 102",
         [](MidiWriter& w) {
             w.Note(1, 0, 102, 10);
             // Key 103 is just past the band and falls back to Easy, so 102 and 96 remain.
             w.Note(1, 100, 103, 10);
             w.Note(1, 200, 96, 10);
         },
         Difficulty::Advanced,
         {{0.0f, 102, 0.0f, Single}, {0.2f, 96, 0.0f, Single}}},
        {"a Note-Off closes the newest open Note-On of its key",
         [](MidiWriter& w) {
             w.NoteOn(1, 0, 84, 100);
             w.NoteOn(1, 100, 84, 100);
             // Open notes of a key close like a stack: this one ends the note begun at 100 (0.2 s
             // long), and the one at 500 ends the note begun at 0 (0.5 s). Closing the oldest
             // first would give 0.3 s and 0.4 s.
             w.NoteOff(1, 300, 84);
             w.NoteOff(1, 500, 84);
         },
         Difficulty::Normal,
         {{0.1f, 84, 0.2f, Multi}, {0.0f, 84, 0.5f, Multi}}},
        {"the list follows Note-Off order, not start time",
         [](MidiWriter& w) {
             w.Note(1, 0, 72, 960);
             // Ends at tick 150, long before the first note ends at 960, so it comes first in the
             // list although it starts later.
             w.Note(1, 100, 73, 50);
         },
         Difficulty::Easy,
         {{0.1f, 73, 0.0f, Single}, {0.0f, 72, 0.96f, Multi}}},
        {"on one tick track 0 goes first",
         [](MidiWriter& w) {
             w.Note(1, 0, 74, 300);
             // Written after the note of track 1 but listed before it: both end at tick 300, and
             // the track number breaks the tie.
             w.Note(0, 0, 75, 300);
             w.NoteOn(0, 0, 72, 100);
             // At tick 480 this Note-Off must be handled before track 1 opens the same key. The
             // other way round it would close the note just opened, giving lengths of 0 and 960
             // ticks instead of 480 and 480.
             w.NoteOff(0, 480, 72);
             w.Note(1, 480, 72, 480);
         },
         Difficulty::Easy,
         {{0.0f, 75, 0.3f, Multi}, {0.0f, 74, 0.3f, Multi}, {0.0f, 72, 0.48f, Multi}, {0.48f, 72, 0.48f, Multi}}},
        {"the first tempo in track order holds for the whole song",
         [](MidiWriter& w) {
             w.AddTrack();
             // 1000000 microseconds per 500 ticks makes a tick 2 ms, so tick 1000 is 2.0 s and
             // tick 3000 is 6.0 s. The change at tick 500 and the tempo of track 2 have no effect.
             // The 20-tick note lasts 40 ms but is still judged by its ticks, hence Single.
             w.Tempo(1, 0, 1000000);
             w.Tempo(1, 500, 2000000);
             w.Tempo(2, 0, 250000);
             w.Note(2, 1000, 72, 100);
             w.Note(2, 3000, 72, 20);
         },
         Difficulty::Easy,
         {{2.0f, 72, 0.2f, Multi}, {6.0f, 72, 0.0f, Single}}},
        {"without a tempo event a quarter note is half a second",
         [](MidiWriter& w) { w.Note(1, 960, 86, 480); },
         Difficulty::Normal,
         {{1.0f, 86, 0.5f, Multi}},
         480},
        {"notes still open at the end make nothing",
         [](MidiWriter& w) {
             // Has no Note-Off, so it yields no note and raises no error; the reverse, a Note-Off
             // without a Note-On, does raise.
             w.NoteOn(1, 0, 72, 100);
             w.Note(1, 10, 73, 20);
         },
         Difficulty::Easy,
         {{0.01f, 73, 0.0f, Single}}},
        {"channels and other events play no part",
         [](MidiWriter& w) {
             w.ProgramChange(1, 0, 12, 5);
             w.NoteOn(1, 0, 72, 100, 5);
             w.Controller(1, 50, 64, 127, 3);
             w.Meta(1, 60, 0x01, {'h', 'i'});
             // Sent on channel 9 while the note began on channel 5: the two are paired by key
             // alone.
             w.NoteOff(1, 200, 72, 0, 9);
         },
         Difficulty::Easy,
         {{0.0f, 72, 0.2f, Multi}}},
        {"a layer with no notes in its band is empty",
         [](MidiWriter& w) { w.Note(1, 0, 72, 10); },
         Difficulty::SuperHard,
         {}},
    };
}

// Beyond the expected values, checks what follows from them: stringIndex is the key modulo 12 (86
// gives 2), noteOrder is the index in the returned list, and the remaining fields keep false or 0.
TEST(ContentNoteGenerator, GeneratesTheListOfOneBand) {
    for (const GenerationCase& c : GenerationCases()) {
        MidiWriter writer(c.division);
        writer.AddTrack();
        writer.AddTrack();
        c.build(writer);
        const auto notes = Generate(writer.Bytes(), c.difficulty);
        // An assertion, not an expectation: the loop below indexes both lists with the same
        // counter, so it must not run on lists of different length.
        ASSERT_EQ(notes.size(), c.notes.size()) << c.name;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const NoteData& n = notes[i];
            const Expected& e = c.notes[i];
            EXPECT_NEAR(n.timeAppear, e.time, 1e-5) << c.name << " #" << i;
            EXPECT_EQ(n.nodeID, e.key) << c.name << " #" << i;
            EXPECT_NEAR(n.duration, e.duration, 1e-5) << c.name << " #" << i;
            EXPECT_EQ(n.type, e.type) << c.name << " #" << i;
            EXPECT_EQ(n.stringIndex, e.key % 12) << c.name << " #" << i;
            EXPECT_EQ(n.noteOrder, static_cast<int>(i)) << c.name;
            EXPECT_FALSE(n.isSlash);
            EXPECT_FALSE(n.isShake);
            EXPECT_EQ(n.numberNoteID, 0);
        }
    }
}

// These charts throw even though an error callback is given, and none of the three callbacks may
// run first. A caller therefore has to handle both the exception and the callback.
TEST(ContentNoteGenerator, UnreadableChartsRaiseToTheCaller) {
    const struct {
        const char* name;
        std::function<std::vector<std::uint8_t>()> bytes;
    } cases[] = {
        {"not a MIDI file", [] { return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}; }},
        {"a single track",
         [] {
             MidiWriter w(480, 0);
             w.Note(0, 0, 72, 100);
             return w.Bytes();
         }},
        {"a Note-Off with no open Note-On",
         [] {
             MidiWriter w;
             w.AddTrack();
             w.Note(1, 0, 72, 100);
             // Note has already closed the key at tick 100, so nothing is open for this one.
             w.NoteOff(1, 200, 72);
             return w.Bytes();
         }},
        {"a Note-Off on the tick of its Note-On but in an earlier track",
         [] {
             MidiWriter w;
             // Track 0 is handled first within a tick, so key 90 is not open yet when its Note-Off
             // arrives.
             w.NoteOff(0, 0, 90);
             w.NoteOn(1, 0, 90, 100);
             return w.Bytes();
         }},
    };
    for (const auto& c : cases) {
        const auto bytes = c.bytes();
        bool called = false;
        EXPECT_THROW(ContentNoteGenerator().GenerateNotes(
                         bytes, Difficulty::Easy, [&](float, const std::vector<NoteData>&) { called = true; },
                         [&](const std::vector<NoteData>&) { called = true; }, [&](const std::string&) { called = true; }),
                     ContentError)
            << c.name;
        EXPECT_FALSE(called) << c.name;
    }
}

// Collects warnings for as long as it lives. The listener holds a pointer to this object, so the
// object must stay in place until the destructor removes the listener and turns the echo back on
// for later tests.
struct LogCapture {
    std::vector<std::string> warnings;
    LogCapture() {
        Debug::SetEchoToStderr(false);
        Debug::SetListener(
            [](Debug::Level level, std::string_view message, void* user) {
                if (level == Debug::Level::Warning) static_cast<LogCapture*>(user)->warnings.emplace_back(message);
            },
            this);
    }
    ~LogCapture() {
        Debug::SetListener(nullptr, nullptr);
        Debug::SetEchoToStderr(true);
    }
};

TEST(ContentNoteGenerator, EmptyContentReportsAnErrorAndNoList) {
    LogCapture log;
    std::vector<std::string> errors;
    bool completed = false;
    ContentNoteGenerator().GenerateNotes(
        {}, Difficulty::Easy, nullptr, [&](const std::vector<NoteData>&) { completed = true; },
        [&](const std::string& message) { errors.push_back(message); });
    EXPECT_FALSE(completed);
    EXPECT_EQ(errors, std::vector<std::string>{"MIDI file is empty"});
    // Compared before the second call below, since the expected list holds exactly one warning.
    EXPECT_EQ(log.warnings,
              std::vector<std::string>{"Trying to parse note data from empty MIDI content, stopping progress..."});
    // With no callbacks given nothing is called and nothing fails.
    ContentNoteGenerator().GenerateNotes({}, Difficulty::Easy, nullptr, nullptr, nullptr);
}

TEST(ContentNoteGenerator, ReportsFullProgressThenCompletion) {
    MidiWriter writer;
    writer.AddTrack();
    writer.Note(1, 0, 72, 10);
    writer.Note(1, 10, 73, 10);
    std::vector<std::string> calls;
    ContentNoteGenerator().GenerateNotes(
        writer.Bytes(), Difficulty::Easy,
        [&](float progress, const std::vector<NoteData>& notes) {
            calls.push_back("progress " + std::to_string(progress) + " " + std::to_string(notes.size()));
        },
        [&](const std::vector<NoteData>& notes) { calls.push_back("complete " + std::to_string(notes.size())); },
        [&](const std::string& message) { calls.push_back("error " + message); });
    // Progress comes once, already at 1 and with the full list, and before completion.
    EXPECT_EQ(calls, (std::vector<std::string>{"progress 1.000000 2", "complete 2"}));
    ContentNoteGenerator().GenerateNotes(writer.Bytes(), Difficulty::Easy, nullptr, nullptr, nullptr);
}

// A song-sized chart made in code, with the notes it must yield worked out from how it was built:
// several tracks, every band, held and short notes, chords and many Note-Offs sharing a tick.
struct BuiltNote {
    // Ticks counted from the start of the song; the writer's track number begins at 1 here because
    // track 0 holds the tempo.
    int track;
    std::uint64_t on, off;
    int key;
};

// Restates the bands apart from GetSuitableDifficulty, so that a wrong edge there shows up as a
// mismatch instead of changing both sides alike.
Difficulty BandOf(int key) {
    if (key >= 60 && key <= 64) return Difficulty::SuperEasy;
    if (key >= 84 && key <= 88) return Difficulty::Normal;
    if (key >= 96 && key <= 102) return Difficulty::Advanced;
    if (key >= 120 && key <= 124) return Difficulty::SuperHard;
    return Difficulty::Easy;
}

TEST(ContentNoteGenerator, SongSizedChartGivesExactlyTheBuiltNotes) {
    constexpr std::uint32_t tempo = 468750;
    constexpr std::uint16_t division = 96;
    // Keys are split between tracks so that each note's Note-Off can only close its own Note-On.
    const std::vector<std::vector<int>> trackKeys = {
        {72, 73, 74, 75, 76, 60, 61, 62, 63, 64, 70},
        {84, 85, 86, 87, 88, 120, 121, 124, 77, 80, 83},
        {96, 97, 98, 99, 100, 101, 102, 30, 59, 110, 127}};
    // A fixed seed with plain remainders gives the same chart on every run; the standard fixes
    // this engine's output but not that of its distributions.
    std::mt19937 random(2024);
    MidiWriter writer(division);
    writer.Tempo(0, 0, tempo);
    std::vector<BuiltNote> built;
    std::vector<std::uint64_t> clock(3, 0);
    std::vector<std::uint64_t> keyFree(128, 0);
    for (int i = 0; i < 6000; ++i) {
        const int t = static_cast<int>(random() % 3);
        // Steps of 0 to 50 ticks. A step of 0 lets notes of one track start together as a chord.
        clock[t] += 10 * (random() % 6);
        const int key = trackKeys[t][random() % trackKeys[t].size()];
        // A key may not sound twice at once: if it is busy until 500 and the clock stands at 300,
        // the note starts at 500. The clock itself stays at 300, so other keys can still start
        // earlier.
        const std::uint64_t on = std::max(clock[t], keyFree[key]);
        // A third of the notes get 80 to 979 ticks, the rest 10 to 90 in tens, so both groups fall
        // on each side of the 86-tick limit and many ends share a tick.
        const std::uint64_t length = random() % 3 == 0 ? 80 + random() % 900 : 10 * (1 + random() % 9);
        writer.Note(t + 1, on, static_cast<std::uint8_t>(key), length, 100);
        built.push_back({t + 1, on, on + length, key});
        keyFree[key] = on + length;
    }
    // Note-Offs come by tick, ties by track, then in the order they were written.
    std::stable_sort(built.begin(), built.end(), [](const BuiltNote& a, const BuiltNote& b) {
        return a.off != b.off ? a.off < b.off : a.track < b.track;
    });
    const std::vector<std::uint8_t> midi = writer.Bytes();
    // 468750 / 1e6 / 96 is 5/1024 s, which a double holds exactly, so the expected times are
    // rounded just once, on conversion to float.
    const double secondsPerTick = tempo / 1e6 / division;
    std::size_t total = 0, held = 0;
    for (Difficulty difficulty : {Difficulty::SuperEasy, Difficulty::Easy, Difficulty::Normal, Difficulty::Advanced,
                                  Difficulty::SuperHard}) {
        std::vector<BuiltNote> expected;
        // Filtering keeps the sorted order, so entry i here matches note i of the generated list.
        for (const BuiltNote& n : built)
            if (BandOf(n.key) == difficulty) expected.push_back(n);
        const auto notes = Generate(midi, difficulty);
        ASSERT_EQ(notes.size(), expected.size()) << static_cast<int>(difficulty);
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const BuiltNote& e = expected[i];
            const std::uint64_t ticks = e.off - e.on;
            ASSERT_EQ(notes[i].nodeID, e.key) << i;
            ASSERT_FLOAT_EQ(notes[i].timeAppear, static_cast<float>(secondsPerTick * e.on)) << i;
            ASSERT_FLOAT_EQ(notes[i].duration, ticks > 86 ? static_cast<float>(secondsPerTick * ticks) : 0.0f) << i;
            ASSERT_EQ(notes[i].type, ticks > 86 ? Multi : Single) << i;
            ASSERT_EQ(notes[i].noteOrder, static_cast<int>(i));
            held += notes[i].type == Multi;
        }
        total += notes.size();
    }
    // With the size checks above, shows that the five bands share out the built notes with none
    // lost or counted twice.
    EXPECT_EQ(total, built.size());
    // Guards the test itself: the length draw should give about 2400 held notes, and far fewer
    // would leave the duration check nearly idle.
    EXPECT_GT(held, 1000u);
}

} // namespace
