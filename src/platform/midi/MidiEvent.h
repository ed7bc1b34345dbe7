#pragma once
#include <cstdint>

// One event of a Standard MIDI File track as the reader gives it: where it sits (its track and its
// absolute tick from that track's start) and what it is. A Note-On with velocity 0 is already a NoteOff.
struct MidiEvent {
    enum class Kind : std::uint8_t { NoteOff, NoteOn, OtherChannel, Meta, SysEx };

    std::uint64_t absoluteTick = 0;
    std::uint16_t track = 0;
    Kind kind = Kind::OtherChannel;
    // Channel events: the status byte (kind in the high nibble, channel in the low). Meta: 0xFF. SysEx: 0xF0 or 0xF7.
    std::uint8_t status = 0;
    // Channel events: first data byte (the key of a note); meta events: the meta type.
    std::uint8_t data1 = 0;
    // Channel events: second data byte (the velocity of a note), 0 for one-byte messages.
    std::uint8_t data2 = 0;

    bool IsChannelEvent() const { return kind == Kind::NoteOff || kind == Kind::NoteOn || kind == Kind::OtherChannel; }
    std::uint8_t Channel() const { return static_cast<std::uint8_t>(status & 0x0F); }
};
