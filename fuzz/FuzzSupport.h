#pragma once
// What the fuzz targets share: a quiet log, a layer of notes from a deciphered chart, and a check
// that stops the fuzzer on a broken property.
#include "platform/engine/Debug.h"
#include "run/ContentError.h"
#include "run/ContentNoteGenerator.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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

// The input written to a file of this process (named by `ext`), for readers that take a path;
// the file goes when the fuzzer ends.
inline const std::string& WriteInput(const std::uint8_t* data, std::size_t size, const std::string& ext) {
    static const std::string path = "/tmp/songroad_fuzz_" + std::to_string(::getpid()) + ext;
    static const bool cleaned = [] { return std::atexit([] { std::remove(path.c_str()); }) == 0; }();
    (void)cleaned;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
    return path;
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
