/*
 * Turns the bytes of a Standard MIDI File into a MidiFile, or into nothing and a reason. Read
 * checks the header and walks the chunks; it hands the bytes of a track chunk to ReadTrack, which
 * turns deltas into absolute ticks and appends events and tempos to the same MidiFile. Both move
 * through their bytes with a Cursor, whose reads return false when too little is left, and both
 * report through Fail. A failure in one track drops the whole file, so a caller does not see a
 * half-read one.
 */
#include "platform/midi/MidiReader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t ChunkHeaderSize = 8;
constexpr std::size_t MinHeaderLength = 6;
constexpr std::uint8_t MetaStatus = 0xFF;
constexpr std::uint8_t SysExStatus = 0xF0;
constexpr std::uint8_t SysExEscape = 0xF7;
constexpr std::uint8_t MetaEndOfTrack = 0x2F;
constexpr std::uint8_t MetaTempo = 0x51;

// A read position over one span; every read checks what is left.
class Cursor {
public:
    // Only a view is held: the bytes must outlive the cursor and the spans Take hands out.
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // pos_ never passes the size, so this cannot wrap below zero.
    std::size_t Left() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ >= bytes_.size(); }

    bool Byte(std::uint8_t& out) {
        if (AtEnd()) return false;
        out = bytes_[pos_++];
        return true;
    }
    bool Peek(std::uint8_t& out) const {
        if (AtEnd()) return false;
        out = bytes_[pos_];
        return true;
    }
    // High byte first, as in the whole format: 01 E0 gives 480.
    bool U16(std::uint16_t& out) {
        if (Left() < 2) return false;
        out = static_cast<std::uint16_t>(bytes_[pos_] << 8 | bytes_[pos_ + 1]);
        pos_ += 2;
        return true;
    }
    bool U32(std::uint32_t& out) {
        if (Left() < 4) return false;
        out = static_cast<std::uint32_t>(bytes_[pos_]) << 24 | static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 16 |
              static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 8 | static_cast<std::uint32_t>(bytes_[pos_ + 3]);
        pos_ += 4;
        return true;
    }
    // Compares without moving on. The array of five is four letters and the closing zero, which is
    // not compared.
    bool Tag(const char (&tag)[5]) const {
        return Left() >= 4 && std::memcmp(bytes_.data() + pos_, tag, 4) == 0;
    }
    // A variable-length quantity: at most four bytes, as the file format allows.
    bool Vlq(std::uint32_t& out) {
        // Seven bits a byte, highest first; a set top bit means more follow. 81 48 gives (1 << 7)
        // | 0x48 = 200. Unlike the fixed-size reads, a failure here leaves the position moved.
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            out = (out << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return true;
        }
        // The fourth byte still announced another one.
        return false;
    }
    bool Skip(std::size_t count) {
        if (Left() < count) return false;
        pos_ += count;
        return true;
    }
    bool Take(std::size_t count, std::span<const std::uint8_t>& out) {
        if (Left() < count) return false;
        out = bytes_.subspan(pos_, count);
        pos_ += count;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Returns false so that a bool reader can report and leave in one statement; a null error drops
// the text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two.
int DataBytesOf(std::uint8_t status) {
    const std::uint8_t type = status & 0xF0;
    return (type == 0xC0 || type == 0xD0) ? 1 : 2;
}

// The track joins file.tracks only when it was read to its end, but tempos go into file as they
// are met; Read therefore discards file on failure.
bool ReadTrack(std::span<const std::uint8_t> chunk, std::uint16_t trackIndex, MidiFile& file, std::string* error) {
    Cursor in(chunk);
    std::vector<MidiEvent> events;
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    const std::string where = "track " + std::to_string(trackIndex) + ": ";

    while (!in.AtEnd()) {
        std::uint32_t delta = 0;
        if (!in.Vlq(delta)) return Fail(error, where + "bad or truncated delta time");
        tick += delta;
        std::uint8_t lead = 0;
        // Looked at, not consumed: under running status this byte is already the event's first
        // data byte.
        if (!in.Peek(lead)) return Fail(error, where + "event missing after its delta time");

        MidiEvent event;
        event.absoluteTick = tick;
        event.track = trackIndex;

        if (lead == MetaStatus) {
            in.Skip(1);
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            std::span<const std::uint8_t> payload;
            if (!in.Byte(type) || !in.Vlq(length) || !in.Take(length, payload))
                return Fail(error, where + "truncated meta event");
            // A meta event ends running status, so the next channel event must bring its own
            // status byte. MidiWriter writes it that way.
            running = 0;
            event.kind = MidiEvent::Kind::Meta;
            event.status = MetaStatus;
            event.data1 = type;
            if (type == MetaTempo) {
                // Exactly three bytes, high byte first: 07 A1 20 is 500000 microseconds per
                // quarter note.
                if (payload.size() != 3) return Fail(error, where + "tempo event of wrong length");
                const std::uint32_t value = static_cast<std::uint32_t>(payload[0]) << 16 |
                                            static_cast<std::uint32_t>(payload[1]) << 8 | payload[2];
                file.tempos.push_back({tick, trackIndex, value});
            }
            events.push_back(event);
            // What follows End of Track in the chunk is ignored. A chunk that simply ends without
            // one is accepted too, by the loop's condition.
            if (type == MetaEndOfTrack) break;
            continue;
        }
        if (lead == SysExStatus || lead == SysExEscape) {
            in.Skip(1);
            std::uint32_t length = 0;
            if (!in.Vlq(length) || !in.Skip(length)) return Fail(error, where + "truncated system exclusive event");
            running = 0;
            event.kind = MidiEvent::Kind::SysEx;
            event.status = lead;
            events.push_back(event);
            continue;
        }
        // 0xF7 and 0xFF were handled above, so this refuses 0xF1 to 0xF6 and 0xF8 to 0xFE.
        if (lead > SysExStatus) return Fail(error, where + "system message not allowed in a file");

        // After 90 3C 64, the bytes 30 3C 00 are delta 0x30 and, with 0x90 still running, key 0x3C
        // at velocity 0: a NoteOff.
        std::uint8_t status = running;
        if (lead & 0x80) {
            in.Skip(1);
            status = lead;
            running = lead;
        } else if (running == 0) {
            return Fail(error, where + "data byte with no running status");
        }
        std::uint8_t data[2] = {0, 0};
        const int count = DataBytesOf(status);
        for (int i = 0; i < count; ++i) {
            if (!in.Byte(data[i])) return Fail(error, where + "truncated channel event");
            if (data[i] & 0x80) return Fail(error, where + "status byte where a data byte belongs");
        }
        event.status = status;
        event.data1 = data[0];
        event.data2 = data[1];
        const std::uint8_t type = status & 0xF0;
        // A Note-On with velocity 0 falls to the next branch, so later readers need not test for
        // it.
        if (type == 0x90 && data[1] > 0)
            event.kind = MidiEvent::Kind::NoteOn;
        else if (type == 0x90 || type == 0x80)
            event.kind = MidiEvent::Kind::NoteOff;
        else
            event.kind = MidiEvent::Kind::OtherChannel;
        events.push_back(event);
    }
    file.tracks.push_back(std::move(events));
    return true;
}

} // namespace

std::optional<MidiFile> MidiReader::Read(std::span<const std::uint8_t> bytes, std::string* error) {
    Cursor in(bytes);
    if (!in.Tag("MThd")) {
        Fail(error, "not a Standard MIDI File (no MThd header)");
        return std::nullopt;
    }
    in.Skip(4);
    std::uint32_t headerLength = 0;
    MidiFile file;
    std::uint16_t trackCount = 0;
    // The order matters: the length is checked against its minimum and the bytes left before the
    // fields are read, so the subtraction cannot wrap. A header longer than six bytes is accepted
    // and its extra bytes skipped.
    if (!in.U32(headerLength) || headerLength < MinHeaderLength || headerLength > in.Left() ||
        !in.U16(file.format) || !in.U16(trackCount) || !in.U16(file.division) ||
        !in.Skip(headerLength - MinHeaderLength)) {
        Fail(error, "truncated or damaged MThd header");
        return std::nullopt;
    }
    if (file.format > 2) {
        Fail(error, "unknown MIDI file format " + std::to_string(file.format));
        return std::nullopt;
    }
    // The top bit of the division is masked out, so 0x8000 is refused like 0. Code that divides by
    // the ticks can count on a nonzero value.
    if (file.TicksPerQuarterNote() == 0) {
        Fail(error, "division of zero ticks per quarter note");
        return std::nullopt;
    }

    // Each track chunk takes at least its 8-byte header, so the file itself bounds what to reserve.
    file.tracks.reserve(std::min<std::size_t>(trackCount, in.Left() / ChunkHeaderSize));
    // Counts tracks, not chunks, so a skipped chunk does not use up a track number. Each pass
    // consumes at least eight bytes or fails, so the loop ends; bytes after the last track are not
    // looked at.
    while (file.tracks.size() < trackCount) {
        if (in.Left() < ChunkHeaderSize) {
            Fail(error, "file ends after " + std::to_string(file.tracks.size()) + " of " +
                            std::to_string(trackCount) + " tracks");
            return std::nullopt;
        }
        // Must come before the Skip, since Tag looks at the current position. The size check above
        // covers both the tag and the length.
        const bool isTrack = in.Tag("MTrk");
        in.Skip(4);
        std::uint32_t length = 0;
        in.U32(length);
        std::span<const std::uint8_t> chunk;
        if (!in.Take(length, chunk)) {
            Fail(error, "chunk runs past the end of the file");
            return std::nullopt;
        }
        // Chunks of other kinds are skipped, as the format asks of readers.
        if (isTrack && !ReadTrack(chunk, static_cast<std::uint16_t>(file.tracks.size()), file, error))
            return std::nullopt;
    }
    return file;
}
