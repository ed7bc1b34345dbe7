#pragma once
#include "core/Difficulty.h"
#include "run/NoteData.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace com::Norv::Data {

// The chart reader's front door: deciphers a content file and hands the note list of one difficulty
// to callbackNoteData, or an error text to errorLog (each only when given), before returning.
// Deciphering or reading failures raise ContentError to the caller. Every call deciphers and reads
// the whole file again. Called by the song loader, three times per chart.
class NoteGeneration {
public:
    static void LoadFileContent(std::span<const std::uint8_t> data, Difficulty difficulty,
                                const std::function<void(const std::vector<NoteData>&)>& callbackNoteData,
                                const std::function<void(const std::string&)>& errorLog);
};

} // namespace com::Norv::Data
