#pragma once
#include "platform/midi/MidiEvent.h"

#include <cstdint>
#include <optional>
#include <vector>

// A Standard MIDI File as read by MidiReader: the header, every track's events, and the tempo
// events in track order (file order within a track). A plain value; the chart reader walks it.
struct MidiFile {
    // What a file without any tempo event plays at: 120 beats per minute.
    static constexpr std::uint32_t DefaultTempo = 500000;

    struct Tempo {
        std::uint64_t absoluteTick = 0;
        std::uint16_t track = 0;
        std::uint32_t microsecondsPerQuarter = DefaultTempo;
    };

    std::uint16_t format = 0;
    std::uint16_t division = 0;
    std::vector<std::vector<MidiEvent>> tracks;
    std::vector<Tempo> tempos;

    // Ticks per quarter note: the low 15 bits of the division word.
    int TicksPerQuarterNote() const { return division & 0x7FFF; }
    // The first tempo event's value, else DefaultTempo.
    std::uint32_t FirstTempo() const { return tempos.empty() ? DefaultTempo : tempos.front().microsecondsPerQuarter; }
    // All tracks' events in one list by absolute tick; events on one tick keep track order, then file
    // order. Nothing for a file with fewer than two tracks.
    std::optional<std::vector<MidiEvent>> MergedEvents() const;
};
