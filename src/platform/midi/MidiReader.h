#pragma once
#include "platform/midi/MidiFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Reads a Standard MIDI File from bytes. Every read is bounds-checked: damaged, truncated or hostile
// input gives nothing and a one-line reason, never a crash, and memory stays in proportion to the input.
// Callers: the chart reader, the chart tool.
class MidiReader {
public:
    // On failure returns nothing and, when error is given, says why.
    static std::optional<MidiFile> Read(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
};
