#include "AudioTestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/VirtualAudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using audiotest::kRate;
using audiotest::RampValue;

// A streamed ramp clip (each frame holds its own index, see RampValue) written as a decoder
// would, a stretch at a time, played by a source on the virtual device; the device mixes 1/60 s
// (735 frames) a frame.
struct StreamRig {
    static constexpr int64_t kFrames = 20000;
    VirtualAudioDevice device{kRate};
    AudioSource source{device};
    std::shared_ptr<AudioClip> clip = AudioClip::Streamed("stream", kRate, kFrames);

    StreamRig() { source.SetClip(clip); }
    void WriteTo(int64_t frame) {
        const std::span<int16_t> free = clip->WritableFrom();
        const int64_t from = clip->Available();
        for (int64_t i = from; i < frame; ++i) free[(i - from) * 2] = free[(i - from) * 2 + 1] = RampValue(i);
        clip->Publish(frame - from);
    }
    // The clip frames the last Advance played, in order: a silent output frame is -1 (the ramp's
    // frame 0 is silent too, so tests start past it).
    std::vector<int64_t> Advance() {
        device.Advance(1.0 / 60.0);
        std::vector<int64_t> played;
        const auto out = device.LastOutput();
        for (size_t i = 0; i < out.size(); i += 2) {
            const float left = out[i];
            played.push_back(left == 0.0f ? -1 : static_cast<uint16_t>(AudioClip::FromFloat(left)));
        }
        return played;
    }
};

std::vector<int64_t> Frames(int64_t from, int64_t count) {
    std::vector<int64_t> frames(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) frames[static_cast<size_t>(i)] = from + i;
    return frames;
}

TEST(StreamedClip, HasItsWholeLengthAtOnceAndPublishesOnlyWhatIsWritten) {
    StreamRig rig;
    EXPECT_EQ(rig.clip->Frames(), StreamRig::kFrames);
    EXPECT_EQ(rig.clip->Available(), 0);
    EXPECT_FALSE(rig.clip->Ended());
    rig.WriteTo(1000);
    rig.clip->Publish(StreamRig::kFrames * 2);  // never past the end
    EXPECT_EQ(rig.clip->Available(), StreamRig::kFrames);
    EXPECT_TRUE(rig.clip->Whole());
    EXPECT_EQ(rig.clip->Bytes(), static_cast<size_t>(StreamRig::kFrames) * 4) << "no more than the song needs";
}

// Seeks into the written part play from exactly that frame; a seek past it waits there in
// silence, the position held, and plays from exactly that frame once it is written; playing
// into the unwritten part waits at its first frame and goes on from it.
TEST(StreamedClip, SeeksPlayExactFramesAndWaitWhereNothingIsWrittenYet) {
    StreamRig rig;
    rig.WriteTo(3000);
    rig.source.SetTime(100.0 / kRate);
    rig.source.Play();
    EXPECT_EQ(rig.Advance(), Frames(100, 735));
    EXPECT_EQ(rig.source.GetTimeSamples(), 835);

    rig.source.SetTime(2000.0 / kRate);  // written
    EXPECT_EQ(rig.Advance(), Frames(2000, 735));

    rig.source.SetTime(10000.0 / kRate);  // not yet
    EXPECT_EQ(rig.Advance(), std::vector<int64_t>(735, -1));
    EXPECT_EQ(rig.source.GetTimeSamples(), 10000) << "the position waits at the seek";
    EXPECT_TRUE(rig.source.IsPlaying());
    rig.WriteTo(10500);
    // Each frame mixes with its next neighbour, so the last written frame waits for the one after.
    std::vector<int64_t> expected = Frames(10000, 499);
    expected.resize(735, -1);
    EXPECT_EQ(rig.Advance(), expected);
    EXPECT_EQ(rig.source.GetTimeSamples(), 10499);
    rig.WriteTo(StreamRig::kFrames);
    rig.clip->End();
    EXPECT_EQ(rig.Advance(), Frames(10499, 735)) << "on from exactly where it waited";
}

// A window of the clip: what lies before First() is let go of and waited at like what is not
// written yet; written again from a restart, it plays those exact frames.
TEST(StreamedClip, FramesLetGoOfWaitUntilWrittenAgainFromARestart) {
    StreamRig rig;
    rig.WriteTo(8000);
    rig.clip->Release(6000);
    EXPECT_EQ(rig.clip->First(), 6000);
    rig.clip->Release(9000);
    EXPECT_EQ(rig.clip->First(), 8000) << "never past what is written";
    rig.clip->Release(100);
    EXPECT_EQ(rig.clip->First(), 8000) << "never back";

    rig.source.SetTime(1000.0 / kRate);  // let go of
    rig.source.Play();
    EXPECT_EQ(rig.Advance(), std::vector<int64_t>(735, -1));
    EXPECT_EQ(rig.source.GetTimeSamples(), 1000) << "the position waits there";
    rig.clip->RestartAt(1000);
    EXPECT_EQ(rig.clip->First(), 1000);
    EXPECT_EQ(rig.clip->Available(), 1000);
    EXPECT_EQ(rig.Advance(), std::vector<int64_t>(735, -1)) << "nothing of the old frames plays";
    rig.WriteTo(3000);
    EXPECT_EQ(rig.Advance(), Frames(1000, 735));
    // Played up to the end and rewound, the clip is restarted at 0 and plays from there.
    rig.clip->RestartAt(StreamRig::kFrames);
    EXPECT_TRUE(rig.clip->Ended());
    rig.clip->RestartAt(0);
    EXPECT_FALSE(rig.clip->Ended());
    rig.WriteTo(2000);
    rig.source.SetTime(10.0 / kRate);
    EXPECT_EQ(rig.Advance(), Frames(10, 735));
}

TEST(StreamedClip, EndsAtItsEndOrWhereAStreamWasCut) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut at 12000" : "whole");
        StreamRig rig;
        rig.WriteTo(cut ? 12000 : StreamRig::kFrames);
        rig.clip->End();
        const int64_t end = cut ? 12000 : StreamRig::kFrames;
        EXPECT_EQ(rig.clip->PlayableFrames(), end);
        rig.source.SetTime(static_cast<double>(end - 300) / kRate);
        rig.source.Play();
        std::vector<int64_t> expected = Frames(end - 300, 300);
        expected.resize(735, -1);
        EXPECT_EQ(rig.Advance(), expected);
        rig.Advance();
        EXPECT_FALSE(rig.source.IsPlaying()) << "stopped at the end, as a whole clip does";
        EXPECT_EQ(rig.source.GetTimeSamples(), 0);
    }
}

} // namespace
