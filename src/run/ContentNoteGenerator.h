#pragma once
#include "run/INoteGenerator.h"

#include <array>

namespace com::Norv::Data {

// Reads a deciphered chart (a Standard MIDI File) into the notes of one difficulty: each key band is
// one layer, one tempo holds for the whole song, and notes are listed in the order their Note-Offs
// come. A file that cannot be read raises ContentError to the caller. Called by NoteGeneration.
class ContentNoteGenerator : public INoteGenerator {
public:
    static constexpr std::array<std::uint8_t, 5> lowestNotes = {60, 72, 84, 96, 120};
    static constexpr std::array<std::uint8_t, 5> highestNotes = {64, 76, 88, 102, 124};
    static constexpr int MicrosecondsPerSecond = 1000000;
    // Notes held this many ticks or fewer count as short.
    static constexpr std::uint64_t MaxShortNoteTicks = 86;

    void GenerateNotes(std::span<const std::uint8_t> source, Difficulty difficulty, const ProgressCallback& OnProgress,
                       const CompleteCallback& OnComplete, const ErrorCallback& OnError) override;

    // The band of a key; a key in no band is Easy.
    static Difficulty GetSuitableDifficulty(std::uint8_t key);

private:
    static std::vector<NoteData> Generate(std::span<const std::uint8_t> source, Difficulty difficulty);
};

} // namespace com::Norv::Data
