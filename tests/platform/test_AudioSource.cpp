/*
 * Drives an AudioSource through a VirtualAudioDevice, whose clock moves when a test calls Advance,
 * and compares the mixed samples with the position the source reports. Rig joins one device and
 * one source; a test sets a clip, calls Play, steps the device and reads back the last buffer.
 * Changes made on the source reach the sound when the mixer next runs, while its getters answer at
 * once, so several tests check both before and after a step. Ramp clips make a sample show its
 * place in the clip, and constant clips make it show the gain.
 */
#include "AudioTestSupport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/VirtualAudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using audiotest::ConstantClip;
using audiotest::kRate;
using audiotest::RampClip;
using audiotest::RampSample;

struct Rig {
    VirtualAudioDevice device{kRate};
    AudioSource source{device};

    void Frames(int count, double fps = 60.0) {
        for (int i = 0; i < count; ++i) device.Advance(1.0 / fps);
    }
    float FirstLeft() const { return device.LastOutput()[0]; }
    // Samples are interleaved left, right, so the last frame's left sample is second from the end:
    // index 1468 in a buffer of 735 frames. The buffer must not be empty.
    float LastLeft() const { return device.LastOutput()[device.LastOutput().size() - 2]; }
};

TEST(AudioSource, PositionFollowsTheVirtualClockExactlyAtAnyFrameRate) {
    // At 44100 samples a second, 60, 45 and 30 give whole steps, but 144 gives 306.25, so the
    // device has to carry the fraction for 288 steps to total exactly 88200.
    for (const double fps : {60.0, 45.0, 30.0, 144.0}) {
        SCOPED_TRACE(fps);
        Rig rig;
        rig.source.SetClip(RampClip(10.0));
        rig.source.Play();
        rig.Frames(static_cast<int>(fps * 2), fps);
        EXPECT_EQ(rig.device.FramesConsumed(), 2u * kRate);
        EXPECT_EQ(rig.source.GetTimeSamples(), 2 * kRate);
        EXPECT_DOUBLE_EQ(rig.source.GetTime(), 2.0);
        // The sound mixed is the sound reported: the last frame out is the one just before 2 s.
        EXPECT_EQ(rig.LastLeft(), RampSample(2 * kRate - 1));
        EXPECT_TRUE(rig.source.IsPlaying());
    }
}

TEST(AudioSource, SeekLandsWhereAskedPlayingOrPaused) {
    struct Case {
        double target;
        bool playing;
        double expectAfterSeek;
    };
    // A target below zero clamps to the start, and 1 + 1/kRate checks that a seek can land on a
    // single sample.
    const Case cases[] = {
        {0.5, true, 0.5},  {3.25, true, 3.25}, {9.9, false, 9.9},
        {-2.0, true, 0.0}, {0.0, false, 0.0},  {1.0 + 1.0 / kRate, false, 1.0 + 1.0 / kRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Rig rig;
        rig.source.SetClip(RampClip(10.0));
        rig.source.Play();
        rig.Frames(30);
        if (!c.playing) rig.source.Pause();
        rig.source.SetTime(c.target);
        // The seek is still pending here, so the source must answer with the target and not with
        // the 0.5 s the mixer had reached.
        EXPECT_DOUBLE_EQ(rig.source.GetTime(), c.expectAfterSeek) << "read back before the mixer ran";
        rig.Frames(1);
        // One step of 1/60 s is 735 samples, so a playing source sent to 3.25 s reads about
        // 3.26667 s afterwards.
        const double frame = 735.0 / kRate;
        if (c.playing) {
            EXPECT_EQ(rig.FirstLeft(), RampSample(static_cast<double>(std::llround(c.expectAfterSeek * kRate))));
            EXPECT_NEAR(rig.source.GetTime(), c.expectAfterSeek + frame, 1e-12);
        } else {
            EXPECT_DOUBLE_EQ(rig.source.GetTime(), c.expectAfterSeek);
            EXPECT_TRUE(std::all_of(rig.device.LastOutput().begin(), rig.device.LastOutput().end(),
                                    [](float s) { return s == 0.0f; }));
        }
        EXPECT_EQ(rig.source.IsPlaying(), c.playing);
    }
}

TEST(AudioSource, SeekToTheEndFinishesTheClip) {
    Rig rig;
    rig.source.SetClip(RampClip(2.0));
    rig.source.Play();
    // 5 s lies past the 2 s clip and clamps to its end. The next buffer finds nothing left to
    // play, so the source stops and rewinds to 0.
    rig.source.SetTime(5.0);
    EXPECT_DOUBLE_EQ(rig.source.GetTime(), 2.0);
    rig.Frames(1);
    EXPECT_FALSE(rig.source.IsPlaying());
    EXPECT_DOUBLE_EQ(rig.source.GetTime(), 0.0);
}

TEST(AudioSource, PitchScalesHowFastThePositionAdvances) {
    struct Case {
        float pitch;
        double rate;
    };
    // Pitch is capped at 3, so 3.5 acts as 3, and 0 freezes the position. Sixty steps make one
    // second, so the time reached equals the rate.
    for (const Case c : {Case{0.5f, 0.5}, Case{1.0f, 1.0}, Case{1.5f, 1.5}, Case{2.0f, 2.0}, Case{3.0f, 3.0},
                         Case{3.5f, 3.0}, Case{0.0f, 0.0}}) {
        SCOPED_TRACE(c.pitch);
        Rig rig;
        rig.source.SetClip(RampClip(10.0));
        rig.source.SetPitch(c.pitch);
        rig.source.Play();
        rig.Frames(60);
        EXPECT_FLOAT_EQ(rig.source.GetPitch(), static_cast<float>(c.rate));
        EXPECT_NEAR(rig.source.GetTime(), c.rate, 1e-9);
        // Resampled, not skipped: the ramp read between frames gives the fractional position
        // (to within 0.02 of a frame, one ramp step being one 16-bit step).
        EXPECT_NEAR(rig.LastLeft(), RampSample(c.rate * kRate - c.rate), 0.02 * AudioClip::kSampleToFloat);
    }
}

TEST(AudioSource, PitchChangeMidSongKeepsThePosition) {
    Rig rig;
    rig.source.SetClip(RampClip(10.0));
    rig.source.Play();
    rig.Frames(60);
    // One second at pitch 1 plus one at 1.5 gives 2.5; applying the new pitch to the whole elapsed
    // time would give 3.
    rig.source.SetPitch(1.5f);
    rig.Frames(60);
    EXPECT_NEAR(rig.source.GetTime(), 2.5, 1e-9);
}

TEST(AudioSource, VolumeZeroIsSilentFromTheStartAndAfterOneRampedBuffer) {
    Rig rig;
    rig.source.SetClip(ConstantClip(0.5f, 10 * kRate));
    // Set before Play, the volume holds from the first sample; a ramp down from full volume would
    // fail the loop below.
    rig.source.SetVolume(0.0f);
    rig.source.Play();
    for (int i = 0; i < 10; ++i) {
        rig.Frames(1);
        ASSERT_TRUE(std::all_of(rig.device.LastOutput().begin(), rig.device.LastOutput().end(),
                                [](float s) { return s == 0.0f; }));
    }
    EXPECT_GT(rig.source.GetTime(), 0.0);

    rig.source.SetVolume(1.0f);
    rig.Frames(2);
    EXPECT_EQ(rig.FirstLeft(), 0.5f);
    rig.source.SetVolume(0.0f);
    rig.Frames(1);
    EXPECT_GT(rig.FirstLeft(), 0.49f) << "volume changes ramp instead of stepping";
    EXPECT_EQ(rig.LastLeft(), 0.0f);
    rig.Frames(1);
    EXPECT_TRUE(std::all_of(rig.device.LastOutput().begin(), rig.device.LastOutput().end(),
                            [](float s) { return s == 0.0f; }));
}

TEST(AudioSource, FadeDrivenInFrameStepsIsSmoothAndEndsOnItsValue) {
    struct Case {
        float from, to;
    };
    for (const Case c : {Case{0.0f, 0.8f}, Case{0.8f, 0.0f}, Case{1.0f, 0.3f}}) {
        SCOPED_TRACE(c.to);
        Rig rig;
        rig.source.SetClip(ConstantClip(0.5f, 10 * kRate));
        rig.source.SetVolume(c.from);
        rig.source.Play();
        rig.Frames(1);
        // As callers fade: t grows by the frame time over the duration; the end value is set exactly.
        const double duration = 0.5, dt = 1.0 / 60.0;
        // Starts from the last sample before the fade, so the joins between buffers are measured
        // as well as the samples inside them.
        float maxStep = 0.0f, previous = rig.LastLeft();
        for (double t = 0.0; t < 1.0;) {
            t += dt / duration;
            rig.source.SetVolume(t >= 1.0 ? c.to : c.from + (c.to - c.from) * static_cast<float>(std::min(t, 1.0)));
            rig.Frames(1);
            for (size_t i = 0; i < rig.device.LastOutput().size(); i += 2) {
                maxStep = std::max(maxStep, std::fabs(rig.device.LastOutput()[i] - previous));
                previous = rig.device.LastOutput()[i];
            }
        }
        EXPECT_FLOAT_EQ(rig.source.GetVolume(), c.to);
        EXPECT_FLOAT_EQ(rig.LastLeft(), 0.5f * c.to);
        rig.Frames(1);
        EXPECT_FLOAT_EQ(rig.FirstLeft(), 0.5f * c.to);
        EXPECT_FLOAT_EQ(rig.LastLeft(), 0.5f * c.to);
        // A step per frame without a ramp would jump by about 0.5 * |to - from| / 30 at each buffer.
        EXPECT_LT(maxStep, 1e-4f);
    }
}

TEST(AudioSource, ClipEndStopsAndRewindsUnlessLooping) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        Rig rig;
        rig.source.SetClip(RampClip(1.0));
        rig.source.SetLoop(loop);
        rig.source.Play();
        // Ninety steps are 1.5 s of a 1 s clip: looping wraps round to 0.5 s, otherwise the source
        // has stopped at 0.
        rig.Frames(90);
        EXPECT_EQ(rig.source.IsPlaying(), loop);
        EXPECT_NEAR(rig.source.GetTime(), loop ? 0.5 : 0.0, 1e-12);
        if (!loop) {
            EXPECT_EQ(rig.LastLeft(), 0.0f);
            rig.source.Play();
            rig.Frames(1);
            EXPECT_EQ(rig.FirstLeft(), 0.0f) << "played again from the start";
            EXPECT_TRUE(rig.source.IsPlaying());
        }
    }
}

TEST(AudioSource, PauseKeepsThePositionStopRewinds) {
    Rig rig;
    rig.source.SetClip(RampClip(10.0));
    rig.source.Play();
    rig.Frames(60);
    rig.source.Pause();
    EXPECT_FALSE(rig.source.IsPlaying());
    rig.Frames(60);
    EXPECT_DOUBLE_EQ(rig.source.GetTime(), 1.0);
    rig.source.Play();
    EXPECT_TRUE(rig.source.IsPlaying());
    rig.Frames(30);
    // The paused second does not count: 1.0 s before it and 30 steps after it make 1.5 s.
    EXPECT_DOUBLE_EQ(rig.source.GetTime(), 1.5);
    rig.source.Stop();
    EXPECT_DOUBLE_EQ(rig.source.GetTime(), 0.0);
    rig.Frames(1);
    EXPECT_FALSE(rig.source.IsPlaying());
    EXPECT_DOUBLE_EQ(rig.source.GetTime(), 0.0);
}

TEST(AudioSource, ReplacedClipLivesUntilTheMixerHasLetGoOfIt) {
    Rig rig;
    auto first = RampClip(10.0);
    std::weak_ptr<const AudioClip> watch = first;
    // Gives away the test's own reference, so the weak pointer shows whether the audio side still
    // holds the clip.
    rig.source.SetClip(std::move(first));
    rig.source.Play();
    rig.Frames(5);
    rig.source.SetClip(ConstantClip(0.25f, kRate));
    EXPECT_FALSE(watch.expired()) << "the mixer may still be reading it";
    rig.source.Play();
    rig.Frames(1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(rig.FirstLeft(), 0.25f);
    EXPECT_EQ(rig.device.Mixer()->HeldClipCount(), 0u);
}

TEST(AudioSource, SourcesOutlivingTheirDeviceStaySafe) {
    auto device = std::make_unique<VirtualAudioDevice>(kRate);
    auto source = std::make_unique<AudioSource>(*device);
    source->SetClip(RampClip(1.0));
    source->Play();
    device->Advance(0.1);
    device.reset();
    // With the device gone, the source must still keep a position of its own, and its destructor
    // below has to manage without a mixer.
    source->SetTime(0.5);
    EXPECT_DOUBLE_EQ(source->GetTime(), 0.5);
    source.reset();
}

TEST(AudioSource, MoreSourcesThanSlotsStaySilentWithoutHarm) {
    VirtualAudioDevice device(kRate);
    std::vector<std::unique_ptr<AudioSource>> sources;
    for (int i = 0; i < AudioMixer::kMaxSources + 2; ++i) sources.push_back(std::make_unique<AudioSource>(device));
    EXPECT_TRUE(sources[AudioMixer::kMaxSources - 1]->HasSlot());
    AudioSource& extra = *sources.back();
    EXPECT_FALSE(extra.HasSlot());
    extra.SetClip(ConstantClip(0.5f, kRate));
    extra.Play();
    device.Advance(0.1);
    EXPECT_FALSE(extra.IsPlaying());
    sources.front().reset(); // frees a slot for the next source made
    // Two older sources still lack a slot, yet the new one gets it, so a freed slot is not handed
    // to sources already waiting.
    AudioSource late(device);
    EXPECT_TRUE(late.HasSlot());
}

TEST(AudioSource, AStalledMixerDropsCommandsWithOneErrorAndRecovers) {
    Rig rig;
    rig.source.SetClip(RampClip(10.0));
    rig.Frames(1);
    {
        audiotest::ErrorLog log;
        // The device does not advance during this loop, so commands pile up until there is no more
        // room, and the drops that follow share one error.
        for (int i = 0; i < 5000; ++i) rig.source.SetVolume(i % 2 ? 1.0f : 0.5f);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    rig.Frames(1);
    // The step above made room again, but the last volume to get through may have been 0.5, so it
    // is sent once more before playback starts.
    rig.source.SetVolume(1.0f);
    rig.source.SetTime(1.0);
    rig.source.Play();
    rig.Frames(1);
    EXPECT_EQ(rig.FirstLeft(), RampSample(kRate));
    EXPECT_TRUE(rig.source.IsPlaying());
}

} // namespace
