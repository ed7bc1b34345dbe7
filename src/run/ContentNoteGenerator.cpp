/*
 * Turns MIDI bytes into the notes of one difficulty in a single synchronous pass. GenerateNotes
 * reports empty input through OnError, while exceptions from Generate go past the callbacks to the
 * caller. Generate pairs each Note-Off with an open Note-On of its key and keeps the pair if
 * GetSuitableDifficulty puts the key in the requested layer. Progress is reported once, with the
 * full list, just before completion.
 */
#include "run/ContentNoteGenerator.h"

#include "platform/engine/Debug.h"
#include "platform/midi/MidiReader.h"
#include "run/ContentError.h"

namespace com::Norv::Data {

// The band's index is cast to the enum, so both arrays must follow its order. Key 84 gives index
// 2; key 66 lies between two bands and falls to Easy.
Difficulty ContentNoteGenerator::GetSuitableDifficulty(std::uint8_t key) {
    for (std::size_t i = 0; i < lowestNotes.size(); ++i)
        if (lowestNotes[i] <= key && key <= highestNotes[i]) return static_cast<Difficulty>(i);
    return Difficulty::Easy;
}

void ContentNoteGenerator::GenerateNotes(std::span<const std::uint8_t> source, Difficulty difficulty,
                                         const ProgressCallback& OnProgress, const CompleteCallback& OnComplete,
                                         const ErrorCallback& OnError) {
    if (source.empty()) {
        Debug::LogWarning("Trying to parse note data from empty MIDI content, stopping progress...");
        if (OnError) OnError("MIDI file is empty");
        return;
    }
    const std::vector<NoteData> notes = Generate(source, difficulty);
    if (OnProgress) OnProgress(1.0f, notes);
    if (OnComplete) OnComplete(notes);
}

std::vector<NoteData> ContentNoteGenerator::Generate(std::span<const std::uint8_t> source, Difficulty difficulty) {
    std::string error;
    const std::optional<MidiFile> file = MidiReader::Read(source, &error);
    if (!file) throw Content::ContentError("chart is no readable MIDI file: " + error);
    const std::optional<std::vector<MidiEvent>> events = file->MergedEvents();
    if (!events)
        throw Content::ContentError("chart has " + std::to_string(file->tracks.size()) +
                                    " track(s); at least two are needed");

    const float tempo = static_cast<float>(file->FirstTempo());
    // A tempo of 500000 microseconds per quarter note and 480 ticks per quarter note give about
    // 0.00104 s per tick.
    const float secondsPerTick =
        (tempo / static_cast<float>(MicrosecondsPerSecond)) / static_cast<float>(file->TicksPerQuarterNote());

    // Open Note-Ons per key, newest last; the reader only gives keys below 128.
    std::array<std::vector<std::uint64_t>, 128> open;
    std::vector<NoteData> notes;
    for (const MidiEvent& event : *events) {
        if (event.kind == MidiEvent::Kind::NoteOn) {
            open[event.data1].push_back(event.absoluteTick);
        } else if (event.kind == MidiEvent::Kind::NoteOff) {
            auto& stack = open[event.data1];
            if (stack.empty())
                throw Content::ContentError("Note-Off for key " + std::to_string(event.data1) + " at tick " +
                                            std::to_string(event.absoluteTick) + " has no open Note-On");
            // The newest Note-On closes first: with Note-Ons at ticks 0 and 100, a Note-Off at 150
            // makes a note of 50 ticks.
            const std::uint64_t onTick = stack.back();
            stack.pop_back();
            // Filtering after the pairing means that a stray Note-Off in any layer rejects the
            // chart, whichever difficulty is asked for.
            if (GetSuitableDifficulty(event.data1) != difficulty) continue;
            const std::uint64_t ticks = event.absoluteTick - onTick;
            NoteData note;
            note.timeAppear = secondsPerTick * static_cast<float>(onTick);
            // A short note gets duration 0, which also makes it Single: 86 ticks give 0, 87 keep
            // their length and give Multi.
            note.duration = ticks > MaxShortNoteTicks ? secondsPerTick * static_cast<float>(ticks) : 0.0f;
            note.type = note.duration > 0.0f ? NoteDataType::Multi : NoteDataType::Single;
            note.nodeID = event.data1;
            note.stringIndex = event.data1 % 12;
            // Counts kept notes only, so it equals the note's index in the returned list.
            note.noteOrder = static_cast<int>(notes.size());
            notes.push_back(note);
        }
    }
    return notes;
}

} // namespace com::Norv::Data
