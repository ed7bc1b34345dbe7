/*
 * Collects events per track as ready-made byte strings and turns them into a Standard MIDI File on
 * demand. The public event methods build a status byte plus data and end in Add, which stores them
 * unsorted with their absolute tick. Bytes does the rest on copies: it sorts, turns ticks into
 * deltas, applies running status and adds End of Track, so it can be called repeatedly, with more
 * events added in between.
 */
#include "platform/midi/MidiWriter.h"

#include <algorithm>
#include <cstring>

namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Splits v into groups of seven bits, lowest first, then writes them in reverse with the top bit
// set on all but the last. 480 gives the groups 0x60 and 0x03, written as 83 60. Zero still gives
// one byte.
void PutVlq(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<std::uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0 && n < 5);
    while (n-- > 0) out.push_back(static_cast<std::uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
}

// The largest value four seven-bit groups can hold, which is also the most the reader's Vlq
// accepts.
constexpr std::uint32_t MaxDelta = 0x0FFFFFFF;

} // namespace

MidiWriter::MidiWriter(std::uint16_t division, std::uint16_t format) : division_(division), format_(format) {}

int MidiWriter::AddTrack() {
    tracks_.emplace_back();
    return static_cast<int>(tracks_.size()) - 1;
}

void MidiWriter::Add(int track, std::uint64_t tick, std::vector<std::uint8_t> bytes) {
    // A negative track is ignored; one past the end creates those up to it, so track 2 on an empty
    // writer makes 0, 1 and 2.
    if (track < 0) return;
    while (track >= TrackCount()) AddTrack();
    tracks_[static_cast<std::size_t>(track)].push_back({tick, std::move(bytes)});
}

void MidiWriter::Tempo(int track, std::uint64_t tick, std::uint32_t microsecondsPerQuarter) {
    // The low 24 bits, high byte first: 500000 becomes 07 A1 20.
    Meta(track, tick, 0x51,
         {static_cast<std::uint8_t>(microsecondsPerQuarter >> 16), static_cast<std::uint8_t>(microsecondsPerQuarter >> 8),
          static_cast<std::uint8_t>(microsecondsPerQuarter)});
}

void MidiWriter::NoteOn(int track, std::uint64_t tick, std::uint8_t key, std::uint8_t velocity, std::uint8_t channel) {
    // The masks keep the channel within 0 to 15 and the data bytes below 0x80, where they cannot
    // be taken for a status byte.
    Add(track, tick, {static_cast<std::uint8_t>(0x90 | (channel & 0x0F)), static_cast<std::uint8_t>(key & 0x7F),
                      static_cast<std::uint8_t>(velocity & 0x7F)});
}

void MidiWriter::NoteOff(int track, std::uint64_t tick, std::uint8_t key, std::uint8_t velocity, std::uint8_t channel) {
    Add(track, tick, {static_cast<std::uint8_t>(0x80 | (channel & 0x0F)), static_cast<std::uint8_t>(key & 0x7F),
                      static_cast<std::uint8_t>(velocity & 0x7F)});
}

void MidiWriter::Note(int track, std::uint64_t tick, std::uint8_t key, std::uint64_t length, std::uint8_t velocity,
                      std::uint8_t channel) {
    // On before off: with length 0 both share a tick, and the stable sort in Bytes keeps them in
    // this order.
    NoteOn(track, tick, key, velocity, channel);
    NoteOff(track, tick + length, key, 64, channel);
}

void MidiWriter::Controller(int track, std::uint64_t tick, std::uint8_t controller, std::uint8_t value,
                            std::uint8_t channel) {
    Add(track, tick, {static_cast<std::uint8_t>(0xB0 | (channel & 0x0F)), static_cast<std::uint8_t>(controller & 0x7F),
                      static_cast<std::uint8_t>(value & 0x7F)});
}

void MidiWriter::ProgramChange(int track, std::uint64_t tick, std::uint8_t program, std::uint8_t channel) {
    Add(track, tick, {static_cast<std::uint8_t>(0xC0 | (channel & 0x0F)), static_cast<std::uint8_t>(program & 0x7F)});
}

void MidiWriter::Meta(int track, std::uint64_t tick, std::uint8_t type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> bytes{0xFF, type};
    // The length counts the data alone, not the 0xFF and the type.
    PutVlq(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    Add(track, tick, std::move(bytes));
}

void MidiWriter::TrackName(int track, const char* name) {
    Meta(track, 0, 0x03, std::vector<std::uint8_t>(name, name + std::strlen(name)));
}

std::vector<std::uint8_t> MidiWriter::Bytes() const {
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    PutU32(out, 6);
    PutU16(out, format_);
    PutU16(out, static_cast<std::uint16_t>(tracks_.size()));
    PutU16(out, division_);

    for (const auto& source : tracks_) {
        // Sorted as a copy, because Bytes is const and the stored order decides ties.
        std::vector<Event> events = source;
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
        std::vector<std::uint8_t> body;
        std::uint64_t last = 0;
        std::uint8_t running = 0;
        auto putDelta = [&](std::uint64_t tick) {
            // Cannot wrap, as the events are sorted and last starts at 0. A gap of 0x10000000
            // becomes a delta of 0x0FFFFFFF with an empty text event, then a delta of 1.
            std::uint64_t delta = tick - last;
            // Gaps longer than one delta can hold are bridged with empty text events.
            while (delta > MaxDelta) {
                PutVlq(body, MaxDelta);
                body.insert(body.end(), {0xFF, 0x01, 0x00});
                // The bridging event is a meta event and ends running status, so the next channel
                // event must write its status byte again.
                running = 0;
                delta -= MaxDelta;
            }
            PutVlq(body, static_cast<std::uint32_t>(delta));
            last = tick;
        };
        for (const Event& e : events) {
            putDelta(e.tick);
            // Never empty: the callers of Add put the status byte first.
            const std::uint8_t status = e.bytes.front();
            const bool channel = status < 0xF0;
            if (channel && runningStatus_ && status == running) {
                body.insert(body.end(), e.bytes.begin() + 1, e.bytes.end());
            } else {
                body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            }
            running = channel ? status : 0;
        }
        // Delta 0, so the track ends on its last event's tick; an empty track gets the body 00 FF
        // 2F 00.
        putDelta(last);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});

        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The length goes before the body, which is why the body is built in its own buffer.
        PutU32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}
