#pragma once
#include <cstdint>
#include <vector>

// Builds Standard MIDI File bytes from events placed at absolute ticks. Events of one track are
// written in tick order, ties in the order they were added; every track gets its End of Track.
// Callers: the chart tools (sample charts, fuzz seeds) and the tests that need charts made in code.
class MidiWriter {
public:
    explicit MidiWriter(std::uint16_t division = 480, std::uint16_t format = 1);

    // Adds an empty track and returns its index.
    int AddTrack();
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    void Tempo(int track, std::uint64_t tick, std::uint32_t microsecondsPerQuarter);
    void NoteOn(int track, std::uint64_t tick, std::uint8_t key, std::uint8_t velocity, std::uint8_t channel = 0);
    void NoteOff(int track, std::uint64_t tick, std::uint8_t key, std::uint8_t velocity = 64, std::uint8_t channel = 0);
    // A Note-On and, length ticks later, a Note-Off.
    void Note(int track, std::uint64_t tick, std::uint8_t key, std::uint64_t length, std::uint8_t velocity = 100,
              std::uint8_t channel = 0);
    void Controller(int track, std::uint64_t tick, std::uint8_t controller, std::uint8_t value, std::uint8_t channel = 0);
    void ProgramChange(int track, std::uint64_t tick, std::uint8_t program, std::uint8_t channel = 0);
    void Meta(int track, std::uint64_t tick, std::uint8_t type, const std::vector<std::uint8_t>& data);
    void TrackName(int track, const char* name);

    // Running status is on by default, as most sequencers write.
    void SetRunningStatus(bool on) { runningStatus_ = on; }

    std::vector<std::uint8_t> Bytes() const;

private:
    struct Event {
        std::uint64_t tick = 0;
        std::vector<std::uint8_t> bytes; // status byte first
    };
    void Add(int track, std::uint64_t tick, std::vector<std::uint8_t> bytes);

    std::uint16_t division_;
    std::uint16_t format_;
    bool runningStatus_ = true;
    std::vector<std::vector<Event>> tracks_;
};
