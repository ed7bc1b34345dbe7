#pragma once
// What the fuzz targets share: a quiet log, a layer of notes from a deciphered chart, and a check
// that stops the fuzzer on a broken property.
#include "platform/engine/Debug.h"
#include "run/ContentError.h"
#include "run/ContentNoteGenerator.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace fuzz {

// The fuzzer runs millions of inputs; their log lines would drown its own.
inline void QuietLog() {
    static const bool quiet = [] {
        Debug::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
}

inline void Check(bool condition) {
    if (!condition) std::abort();
}

// The notes of one layer of a deciphered chart; nothing when the content is refused.
inline std::optional<std::vector<com::Norv::Data::NoteData>> Generate(std::span<const std::uint8_t> plain,
                                                                       Difficulty difficulty) {
    std::optional<std::vector<com::Norv::Data::NoteData>> out;
    try {
        com::Norv::Data::ContentNoteGenerator().GenerateNotes(plain, difficulty, nullptr,
                                                              [&](const auto& notes) { out = notes; }, nullptr);
    } catch (const com::Norv::Content::ContentError&) {
    }
    return out;
}

} // namespace fuzz
