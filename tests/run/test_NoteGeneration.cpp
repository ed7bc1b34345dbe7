/*
 * Checks that loading an enciphered chart gives the same notes as generating them straight from
 * the plain MIDI bytes, and pins down how failures are reported. A synthetic song is built in
 * memory and enciphered, then loaded once per difficulty and compared with direct generation.
 * Content that deciphers to nothing is reported through the error callback, while content that
 * cannot be read throws ContentError and calls neither callback.
 */
#include "platform/engine/Debug.h"
#include "platform/midi/MidiWriter.h"
#include "run/ContentError.h"
#include "run/ContentNoteGenerator.h"
#include "run/CryptoHelper.h"
#include "run/NoteGeneration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using com::Norv::Content::ContentError;
using com::Norv::Content::CryptoHelper;
using com::Norv::Data::ContentNoteGenerator;
using com::Norv::Data::NoteData;
using com::Norv::Data::NoteGeneration;
using Bytes = std::vector<std::uint8_t>;

Bytes ThreeLayerMidi() {
    MidiWriter writer(480);
    writer.Tempo(0, 0, 500000);
    // At 480 ticks per quarter and 500000 microseconds per quarter, a step of 240 ticks lasts 0.25
    // s. The three writes use separate pitch ranges, 72-76, 84-88 and 96-102, and yield 300, 150
    // and 75 notes, so each difficulty can be told apart by its count alone.
    for (int i = 0; i < 300; ++i) {
        const auto tick = static_cast<std::uint64_t>(i) * 240;
        writer.Note(1, tick, static_cast<std::uint8_t>(72 + i % 5), i % 3 == 0 ? 480 : 60);
        if (i % 2 == 0) writer.Note(2, tick, static_cast<std::uint8_t>(84 + i % 5), 120);
        if (i % 4 == 0) writer.Note(2, tick + 60, static_cast<std::uint8_t>(96 + i % 7), 30);
    }
    return writer.Bytes();
}

// Reference result without the cipher. The list is filled through a reference capture, so the
// callback has to run before GenerateNotes returns; if it never runs, the result is empty.
std::vector<NoteData> Direct(const Bytes& midi, Difficulty difficulty) {
    std::vector<NoteData> out;
    ContentNoteGenerator().GenerateNotes(midi, difficulty, nullptr, [&](const auto& notes) { out = notes; }, nullptr);
    return out;
}

TEST(NoteGeneration, DeciphersAndGivesEachLayerBeforeReturning) {
    const Bytes midi = ThreeLayerMidi();
    const Bytes chart = CryptoHelper::EnCryptContentFile(midi);
    const struct {
        Difficulty difficulty;
        std::size_t count;
    } layers[] = {{Difficulty::Easy, 300}, {Difficulty::Normal, 150}, {Difficulty::Advanced, 75}};
    for (const auto& layer : layers) {
        std::vector<NoteData> notes;
        int calls = 0;
        NoteGeneration::LoadFileContent(
            chart, layer.difficulty,
            [&](const std::vector<NoteData>& list) {
                notes = list;
                ++calls;
            },
            [](const std::string& message) { ADD_FAILURE() << message; });
        EXPECT_EQ(calls, 1);
        // The fixed count keeps the comparison below from passing on two empty lists.
        EXPECT_EQ(notes.size(), layer.count);
        EXPECT_EQ(notes, Direct(midi, layer.difficulty));
    }
}

TEST(NoteGeneration, EmptyDecipheredContentGoesToTheErrorLog) {
    // The echo setting is shared state, so it is switched back on before the expectations run.
    Debug::SetEchoToStderr(false);
    const Bytes chart = CryptoHelper::EnCryptContentFile({});
    std::vector<std::string> errors;
    bool listed = false;
    NoteGeneration::LoadFileContent(
        chart, Difficulty::Easy, [&](const std::vector<NoteData>&) { listed = true; },
        [&](const std::string& message) { errors.push_back(message); });
    // With both callbacks null, the same failure must still return without throwing.
    NoteGeneration::LoadFileContent(chart, Difficulty::Easy, nullptr, nullptr);
    Debug::SetEchoToStderr(true);
    EXPECT_FALSE(listed);
    EXPECT_EQ(errors, std::vector<std::string>{"MIDI file is empty"});
}

TEST(NoteGeneration, UnreadableChartsRaiseToTheCaller) {
    MidiWriter oneTrack(480, 0);
    oneTrack.Note(0, 0, 72, 100);
    const Bytes midi = ThreeLayerMidi();
    Bytes truncated = CryptoHelper::EnCryptContentFile(midi);
    // The size is unsigned, so the chart must hold at least 16 bytes or the subtraction would
    // wrap.
    truncated.resize(truncated.size() - 16);
    const struct {
        const char* name;
        Bytes chart;
    } cases[] = {
        {"missing file (no bytes)", {}},
        {"a plain MIDI file, not enciphered", midi},
        {"enciphered text that is no MIDI file", CryptoHelper::EnCryptContentFile(Bytes(64, 'x'))},
        {"an enciphered one-track file", CryptoHelper::EnCryptContentFile(oneTrack.Bytes())},
        {"the last block cut off", truncated},
    };
    for (const auto& c : cases) {
        bool called = false;
        EXPECT_THROW(NoteGeneration::LoadFileContent(
                         c.chart, Difficulty::Easy, [&](const std::vector<NoteData>&) { called = true; },
                         [&](const std::string&) { called = true; }),
                     ContentError)
            << c.name;
        EXPECT_FALSE(called) << c.name;
    }
}

} // namespace
