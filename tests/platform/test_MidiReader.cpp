/*
 * Builds MIDI files byte by byte or with MidiWriter and checks what MidiReader::Read makes of
 * them. The helpers stack up: Track wraps bytes in a chunk, File puts a matching header in front,
 * and Body adds the end marker to a list of events. Good files are checked for ticks, event kinds,
 * tempos and merge order, and damaged ones must give no result but a reason. The closing tests
 * encode the same notes in two ways to compare them, then cut and corrupt the bytes.
 */
#include "platform/midi/MidiReader.h"
#include "platform/midi/MidiWriter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = MidiEvent::Kind;

void Append(Bytes& out, std::initializer_list<std::uint8_t> bytes) { out.insert(out.end(), bytes); }

// Most significant byte first, as MIDI files require: 480 becomes 0, 0, 1, 0xE0.
void U32(Bytes& out, std::uint32_t v) {
    Append(out, {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                 static_cast<std::uint8_t>(v)});
}

// Makes 14 bytes: the tag, a length of 6, then format at offset 8, track count at 10 and division
// at 12, high byte first. Tests further down patch offsets 9 and 11, so the layout must not shift.
Bytes Header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
    Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    Append(out, {static_cast<std::uint8_t>(format >> 8), static_cast<std::uint8_t>(format),
                 static_cast<std::uint8_t>(tracks >> 8), static_cast<std::uint8_t>(tracks),
                 static_cast<std::uint8_t>(division >> 8), static_cast<std::uint8_t>(division)});
    return out;
}

// The length is taken from the body, so declared and real size agree. A chunk with a false length
// has to be written by hand.
void Track(Bytes& out, const Bytes& body) {
    Append(out, {'M', 'T', 'r', 'k'});
    U32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// A file of header plus the given raw track bodies.
Bytes File(std::vector<Bytes> bodies, std::uint16_t division = 480) {
    // The track count comes from the list, so the header is right unless a test alters it
    // afterwards.
    Bytes out = Header(1, static_cast<std::uint16_t>(bodies.size()), division);
    for (const auto& body : bodies) Track(out, body);
    return out;
}

// A delta time of 0, then meta event 0x2F with no data.
const Bytes EndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

Bytes Body(Bytes events) {
    events.insert(events.end(), EndOfTrack.begin(), EndOfTrack.end());
    return events;
}

std::vector<Kind> KindsOf(const std::vector<MidiEvent>& events) {
    std::vector<Kind> kinds;
    for (const auto& e : events) kinds.push_back(e.kind);
    return kinds;
}

TEST(MidiReader, ReadsHeaderAndChannelEventsWithRunningStatus) {
    // Note-On 60, then running status Note-On 62 and a velocity-0 Note-On 60, then a Note-Off 62.
    const Bytes file = File({Body({0x00, 0x90, 60, 100, 0x10, 62, 90, 0x81, 0x00, 60, 0, 0x00, 0x80, 62, 64,
                                   0x00, 0xC3, 5, 0x00, 0xB1, 7, 100})},
                            0x81E0);
    std::string error;
    const auto midi = MidiReader::Read(file, &error);
    ASSERT_TRUE(midi.has_value()) << error;
    EXPECT_EQ(midi->format, 1);
    // The division was given as 0x81E0. The top bit is masked off, which leaves 0x01E0, or 480.
    EXPECT_EQ(midi->TicksPerQuarterNote(), 0x01E0);
    ASSERT_EQ(midi->tracks.size(), 1u);
    const auto& events = midi->tracks[0];
    // The Note-On with velocity 0 comes out as NoteOff, as MIDI defines it. Program change and
    // controller share one kind, and the end marker is kept as an event too.
    EXPECT_EQ(KindsOf(events), (std::vector<Kind>{Kind::NoteOn, Kind::NoteOn, Kind::NoteOff, Kind::NoteOff,
                                                  Kind::OtherChannel, Kind::OtherChannel, Kind::Meta}));
    // Times are running sums of the deltas. 0x10 is 16, and the two bytes 0x81 0x00 mean 1 * 128 +
    // 0 = 128, giving 144; the later deltas are 0.
    const std::uint64_t ticks[] = {0, 16, 144, 144, 144, 144, 144};
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].absoluteTick, ticks[i]) << i;
    EXPECT_EQ(events[1].data1, 62);
    EXPECT_EQ(events[1].data2, 90);
    EXPECT_EQ(events[2].data1, 60);
    // The channel is the low half of the status byte, here 0xC3.
    EXPECT_EQ(events[4].Channel(), 3);
    EXPECT_EQ(events[5].data1, 7);
    EXPECT_TRUE(midi->tempos.empty());
    EXPECT_EQ(midi->FirstTempo(), MidiFile::DefaultTempo);
}

TEST(MidiReader, TempoEventsInTrackOrderThenFileOrder) {
    // Tempo data is a three-byte number of microseconds: 0x07A120 is 500000, 0x0F4240 is 1000000
    // and 0x030D40 is 200000.
    const Bytes file = File({Body({0x60, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x10, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}),
                             Body({0x00, 0xFF, 0x51, 0x03, 0x03, 0x0D, 0x40})});
    const auto midi = MidiReader::Read(file);
    ASSERT_TRUE(midi.has_value());
    ASSERT_EQ(midi->tempos.size(), 3u);
    EXPECT_EQ(midi->tempos[0].microsecondsPerQuarter, 500000u);
    EXPECT_EQ(midi->tempos[0].absoluteTick, 0x60u);
    EXPECT_EQ(midi->tempos[1].microsecondsPerQuarter, 1000000u);
    EXPECT_EQ(midi->tempos[2].microsecondsPerQuarter, 200000u);
    EXPECT_EQ(midi->tempos[2].track, 1);
    // The first in track order wins, although track 1's comes earlier in time.
    EXPECT_EQ(midi->FirstTempo(), 500000u);
}

TEST(MidiReader, MergesTracksByTickKeepingTrackThenFileOrderOnTies) {
    // As absolute ticks, track 0 holds key 1 at 0 and keys 2 and 3 at 10; track 1 holds 4 at 5 and
    // 5 and 6 at 10; track 2 holds 7 and 8 at 10. Six notes tie at tick 10, and they come out
    // track by track.
    const Bytes file = File({Body({0x00, 0x90, 1, 1, 0x0A, 0x90, 2, 1, 0x00, 0x90, 3, 1}),
                             Body({0x05, 0x90, 4, 1, 0x05, 0x90, 5, 1, 0x00, 0x90, 6, 1}),
                             Body({0x0A, 0x90, 7, 1, 0x00, 0x90, 8, 1})});
    const auto midi = MidiReader::Read(file);
    ASSERT_TRUE(midi.has_value());
    const auto merged = midi->MergedEvents();
    ASSERT_TRUE(merged.has_value());
    std::vector<int> keys;
    for (const auto& e : *merged)
        if (e.kind == Kind::NoteOn) keys.push_back(e.data1);
    EXPECT_EQ(keys, (std::vector<int>{1, 4, 2, 3, 5, 6, 7, 8}));
}

TEST(MidiReader, FewerThanTwoTracksGiveNoMergedList) {
    const auto one = MidiReader::Read(File({Body({0x00, 0x90, 60, 1})}));
    ASSERT_TRUE(one.has_value());
    EXPECT_FALSE(one->MergedEvents().has_value());
    // A header that declares no tracks is still a readable file; it is merging that has nothing to
    // give.
    const auto none = MidiReader::Read(File({}));
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->MergedEvents().has_value());
}

TEST(MidiReader, SkipsUnknownChunksAndIgnoresBytesAfterEndOfTrack) {
    // The header declares two tracks. The unknown chunk that follows is stepped over by its length
    // and does not count as one of them.
    Bytes file = Header(1, 2, 96);
    Append(file, {'X', 'F', 'I', 'H', 0, 0, 0, 3, 1, 2, 3});
    // Both trailing 0x99 bytes have the continuation bit set, so a reader that went on past the
    // end marker would fail on a cut-off delta time.
    Track(file, {0x00, 0x90, 60, 1, 0x00, 0xFF, 0x2F, 0x00, 0x99, 0x99});
    Track(file, {0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0x91, 61, 1}); // no End of Track at all
    const auto midi = MidiReader::Read(file);
    ASSERT_TRUE(midi.has_value());
    ASSERT_EQ(midi->tracks.size(), 2u);
    EXPECT_EQ(KindsOf(midi->tracks[0]), (std::vector<Kind>{Kind::NoteOn, Kind::Meta}));
    EXPECT_EQ(KindsOf(midi->tracks[1]), (std::vector<Kind>{Kind::SysEx, Kind::NoteOn}));
}

TEST(MidiReader, LongDeltaTimesAddUpWithoutOverflow) {
    // The bytes 0xFF 0xFF 0xFF 0x7F are the longest delta allowed, four groups of seven set bits,
    // or 0x0FFFFFFF. Two of them put the second event at tick 536870910.
    const Bytes file = File({Body({0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 1, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0})});
    const auto midi = MidiReader::Read(file);
    ASSERT_TRUE(midi.has_value());
    EXPECT_EQ(midi->tracks[0][1].absoluteTick, 2ull * 0x0FFFFFFF);
}

struct BadFile {
    const char* name;
    Bytes bytes;
};

// Several tracks below are passed without Body and so lack an end marker. Read accepts that by
// itself, so their refusal has to come from the fault that the entry names.
std::vector<BadFile> BadFiles() {
    Bytes shortHeader{'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 1, 0, 2};
    // Claims 60 bytes of header where six follow.
    Bytes headerPastEnd{'M', 'T', 'h', 'd', 0, 0, 0, 60, 0, 1, 0, 1, 0, 96};
    Bytes trackPastEnd = Header(1, 1, 96);
    Append(trackPastEnd, {'M', 'T', 'r', 'k', 0, 0, 0, 50, 0x00, 0x90, 60, 1});
    Bytes missingTrack = File({Body({})});
    missingTrack[11] = 2; // says two tracks, holds one
    Bytes hugeTrackCount = Header(1, 0xFFFF, 96);
    // The meta event claims 0x0FFFFFFF bytes of text and the track holds one, so the length must
    // be checked against what is left before it is used.
    Bytes hugeMeta = File({{0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}});
    // Some refusals rest on finer rules. Division 0x8000 is zero once the top bit is masked off. A
    // delta time may take four bytes at most, even if a fifth would end it properly. A meta event
    // clears the running status, so the 61 after it has no status to belong to.
    return {
        {"empty", {}},
        {"wrong magic", {'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96}},
        {"truncated header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}},
        {"header length below 6", shortHeader},
        {"header length past the end", headerPastEnd},
        {"unknown format", [] { auto f = File({Body({}), Body({})}); f[9] = 3; return f; }()},
        {"zero division", File({Body({}), Body({})}, 0)},
        {"zero division in low bits", File({Body({}), Body({})}, 0x8000)},
        {"track chunk past the end", trackPastEnd},
        {"fewer track chunks than declared", missingTrack},
        {"65535 tracks declared, none present", hugeTrackCount},
        {"five-byte delta", File({{0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 1}})},
        {"delta cut off", File({{0x00, 0x90, 60, 1, 0x81}})},
        {"delta with no event", File({{0x00, 0x90, 60, 1, 0x05}})},
        {"data byte with no running status", File({{0x00, 60, 100}})},
        {"running status cancelled by a meta event", File({{0x00, 0x90, 60, 1, 0x00, 0xFF, 0x01, 0x00, 0x00, 61, 1}})},
        {"channel event cut off", File({{0x00, 0x90, 60}})},
        {"status byte in a data slot", File({{0x00, 0x90, 60, 0x90, 61, 1}})},
        {"system common message", File({{0x00, 0xF2, 0x00, 0x00}})},
        {"real-time message", File({{0x00, 0xF8}})},
        {"meta without type", File({{0x00, 0xFF}})},
        {"meta longer than the track", hugeMeta},
        {"tempo of two bytes", File({Body({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1})})},
        {"sysex longer than the track", File({{0x00, 0xF0, 0x10, 0x01}})},
    };
}

TEST(MidiReader, RefusesDamagedFilesWithAReason) {
    for (const BadFile& bad : BadFiles()) {
        // A fresh string for each file, so that a message left from the previous one cannot pass
        // for a reason.
        std::string error;
        EXPECT_FALSE(MidiReader::Read(bad.bytes, &error).has_value()) << bad.name;
        EXPECT_FALSE(error.empty()) << bad.name;
    }
}

// Makes the same events on every call, and the flag changes just their encoding. Track 0 holds
// tempo and name, and tracks 1 to 3 hold 200 notes each, with a few controllers and program
// changes that break up the runs of equal status bytes.
Bytes SampleFile(bool runningStatus) {
    MidiWriter writer(192);
    writer.SetRunningStatus(runningStatus);
    writer.Tempo(0, 0, 600000);
    writer.TrackName(0, "conductor");
    for (int t = 1; t <= 3; ++t) {
        for (int i = 0; i < 200; ++i) {
            // Keys stay within 60 to 99 and velocities within 1 to 127; a velocity of 0 would be
            // read back as a Note-Off. Lengths go from 20 to 260 ticks while notes start 50 apart,
            // so many overlap.
            writer.Note(t, static_cast<std::uint64_t>(i * 50 + t), static_cast<std::uint8_t>(60 + (i * 7 + t) % 40),
                        static_cast<std::uint64_t>(20 + (i % 9) * 30), static_cast<std::uint8_t>(1 + i % 127),
                        static_cast<std::uint8_t>(t));
            if (i % 17 == 0) writer.Controller(t, static_cast<std::uint64_t>(i * 50), 64, 127, static_cast<std::uint8_t>(t));
            if (i % 23 == 0) writer.ProgramChange(t, static_cast<std::uint64_t>(i * 50), 5, static_cast<std::uint8_t>(t));
        }
    }
    return writer.Bytes();
}

TEST(MidiReader, ReadsBackWhatTheWriterWroteWithAndWithoutRunningStatus) {
    const Bytes compact = SampleFile(true);
    const Bytes plain = SampleFile(false);
    // Running status leaves out repeated status bytes. Equal sizes would mean the switch had no
    // effect and the comparison below proved nothing.
    EXPECT_LT(compact.size(), plain.size());
    const auto a = MidiReader::Read(compact);
    const auto b = MidiReader::Read(plain);
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b.has_value());
    ASSERT_EQ(a->tracks.size(), 4u);
    EXPECT_EQ(a->TicksPerQuarterNote(), 192);
    EXPECT_EQ(a->FirstTempo(), 600000u);
    for (std::size_t t = 0; t < a->tracks.size(); ++t) {
        // Stops the test on a mismatch, because the loop below indexes both tracks by the size of
        // the first.
        ASSERT_EQ(a->tracks[t].size(), b->tracks[t].size());
        for (std::size_t i = 0; i < a->tracks[t].size(); ++i) {
            const auto &x = a->tracks[t][i], &y = b->tracks[t][i];
            EXPECT_EQ(x.absoluteTick, y.absoluteTick);
            EXPECT_EQ(x.kind, y.kind);
            // The reader fills in the status byte that running status left out, so both encodings
            // give the same value.
            EXPECT_EQ(x.status, y.status);
            EXPECT_EQ(x.data1, y.data1);
            EXPECT_EQ(x.data2, y.data2);
        }
    }
    int noteOns = 0;
    for (const auto& e : a->tracks[2]) noteOns += e.kind == Kind::NoteOn;
    EXPECT_EQ(noteOns, 200);
}

// Every prefix and many corrupted copies of a real file must be read or refused, never crash
// (the sanitizers watch), and a refused read always says why.
TEST(MidiReader, SurvivesTruncationAndCorruption) {
    const Bytes good = SampleFile(true);
    for (std::size_t n = 0; n < good.size(); n += 7) {
        std::string error;
        const Bytes prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        // Whether a given prefix reads is left open; the demand is that a refusal carries a
        // message.
        if (!MidiReader::Read(prefix, &error)) {
            EXPECT_FALSE(error.empty()) << n;
        }
    }
    // The fixed seed produces the same damage in every run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 500; ++round) {
        Bytes damaged = good;
        // Positions may coincide, so a round changes four bytes at most, and a new value can equal
        // the old one.
        for (int k = 0; k < 4; ++k) damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        std::string error;
        const auto midi = MidiReader::Read(damaged, &error);
        // Damage can leave a readable file with odd ticks or events, and merging it puts those
        // through MergedEvents as well.
        if (midi) {
            (void)midi->MergedEvents();
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

} // namespace
