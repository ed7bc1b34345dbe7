#include "RunAudioRig.h"
#include "data/DataLinks.h"
#include "data/PlayerData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/Workers.h"
#include "services/SuperpoweredSDK.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using runtest::AudioRig;
using runtest::kFrame;
using runtest::ToneMp3;

class SuperpoweredSDKTest : public ::testing::Test {
protected:
    // The members are built before this body runs and destroyed after the destructor's body, so
    // the echo is off for the test itself but not while the rig is set up or torn down.
    SuperpoweredSDKTest() { Debug::SetEchoToStderr(false); }
    ~SuperpoweredSDKTest() override { Debug::SetEchoToStderr(true); }
    AudioRig rig;
    // Bound to the rig's player, so the rig must stay declared above it: members are initialised
    // in declaration order.
    SuperpoweredSDK& sdk = *rig.player;
    PlayerData& data = GameObject::Create("PlayerData").AddComponent<PlayerData>();

    // The packaged song, on frames that never wait for the workers, until it is ready (or failed).
    void LoadSongWithoutWaitingForTheWorkers() {
        rig.engine.SetWorkerWait(0.0);
        sdk.LoadMusic((std::string(SONGROAD_SOURCE_DIR) + "/assets/Songs/jingle_bells.mp3"), false, false);
        for (int i = 0; i < 100000 && !sdk.isReady && !sdk.isLoadFailed; ++i) {
            rig.Frames(1);
            if (!sdk.isReady) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
};

TEST_F(SuperpoweredSDKTest, IsTheSinglePersistentPlayer) {
    EXPECT_EQ(SuperpoweredSDK::Instance.get(), &sdk);
    GameObject& second = GameObject::Create("Copy");
    second.AddComponent<SuperpoweredSDK>(&rig.device);
    rig.Frames(1);
    EXPECT_EQ(GameObject::Find("Copy"), nullptr) << "a later copy destroys its own object";
    EXPECT_EQ(SuperpoweredSDK::Instance.get(), &sdk);
    EXPECT_TRUE(sdk.gameObject().persistent());
}

TEST_F(SuperpoweredSDKTest, LoadReportsReadyOnALaterFrameAndFailureWithoutHanging) {
    sdk.LoadMusic(ToneMp3(), true, false);
    EXPECT_FALSE(sdk.isReady) << "not in the frame that asked";
    rig.Frames(2);
    ASSERT_TRUE(sdk.IsReady());
    EXPECT_FALSE(sdk.IsPlaying()) << "isPlayAfterLoad is not used";
    EXPECT_EQ(sdk.musicLength, 0.0f) << "the length comes with UpdateMusicLength";
    sdk.UpdateMusicLength();
    EXPECT_NEAR(sdk.musicLength, 1.0f, 0.01f);

    const std::string damaged = testing::TempDir() + "damaged_song.mp3";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. It exists but holds no audio, while the second path does not exist at all.
    std::ofstream(damaged, std::ios::binary) << std::string(20000, 'x');
    for (const std::string& bad : {damaged, std::string("/nonexistent/song.mp3")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(rig.Load(bad));
        EXPECT_TRUE(sdk.isLoadFailed);
        // The good load above had left 1.0 here, so a failed load must also clear the length.
        EXPECT_EQ(sdk.musicLength, 0.0f);
    }
    // The clip of the last good load stays on the source.
    sdk.UpdateMusicLength();
    EXPECT_NEAR(sdk.musicLength, 1.0f, 0.01f);
    std::remove(damaged.c_str());
}

// The song decodes on a worker: on a real clock no frame waits for it, the ready flag turns on
// a later frame, and of two loads in a row only the later one's clip goes on the source.
TEST_F(SuperpoweredSDKTest, ALoadNeverHoldsAFrameAndOnlyTheLatestCounts) {
    const std::string other = std::string(SONGROAD_SOURCE_DIR) + "/tests/fixtures/tone_1000hz_halfs_48k_stereo.mp3";
    rig.engine.SetWorkerWait(0.0);
    sdk.LoadMusic(ToneMp3(), false, false);
    sdk.LoadMusic(other, false, false);
    int frames = 0;
    // The frame limit turns a load that never reports into a failed assertion instead of a hang.
    // The short sleep gives the worker real time, since the frames do not wait for it.
    while (!sdk.isReady && !sdk.isLoadFailed && frames < 100000) {
        rig.Frames(1);
        ++frames;
        if (!sdk.isReady) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(sdk.isReady);
    sdk.UpdateMusicLength();
    EXPECT_NEAR(sdk.musicLength, 0.5f, 0.01f) << "the later song";
    // Lets the dropped decode finish, then runs two frames in which its result could still be
    // delivered. If it were, the length would go from 0.5 to the first tone's 1.0.
    rig.engine.workers().WaitIdle(-1.0);
    rig.Frames(2);
    sdk.UpdateMusicLength();
    EXPECT_NEAR(sdk.musicLength, 0.5f, 0.01f) << "the dropped load never lands";
}

// A song plays from its first decoded second while the rest decodes. Frames that never wait for
// the workers and a virtual clock far faster than real time still hear every sample in time: the
// music's position keeps to the clock (it never stalls at the decode's edge), and the song is
// whole by its end.
TEST_F(SuperpoweredSDKTest, AStreamedSongKeepsToAVirtualClockThatOutrunsTheDecode) {
    LoadSongWithoutWaitingForTheWorkers();
    ASSERT_TRUE(sdk.isReady);
    sdk.PlayMusic();
    const int frames = 60 * 60;
    for (int i = 1; i <= frames; ++i) {
        rig.Frames(1);
        ASSERT_NEAR(sdk.GetPosition(), i * kFrame, kFrame) << "frame " << i;
    }
    EXPECT_FALSE(sdk.isLoadFailed);
}

// A song is held as a window decoded around where it plays, not whole; sent back behind it, as
// the revive sends it, it plays on from there in time and is heard, not silence.
TEST_F(SuperpoweredSDKTest, ASongHoldsAWindowAroundWhereItPlaysAndASeekBackPlaysOn) {
    LoadSongWithoutWaitingForTheWorkers();
    ASSERT_TRUE(sdk.isReady);
    sdk.PlayMusic();
    rig.Frames(60 * 60);
    const AudioClip& clip = *sdk.audioSource->Clip();
    const int64_t play = sdk.audioSource->GetTimeSamples();
    EXPECT_GT(clip.First(), 0) << "what played long ago is let go of";
    EXPECT_LE(clip.Available() - clip.First(), 12 * clip.SampleRate()) << "at most a few seconds held";
    EXPECT_GE(clip.Available(), play + clip.SampleRate() / 2);

    // Asked between frames, the seek reaches the sound before the frame's logic asks for the
    // decode there: the song waits for it that one frame (asked in a frame's logic, as the game
    // does, it does not wait at all), then keeps to the clock.
    sdk.SetPosition(5.0f, false);
    for (int i = 1; i <= 120; ++i) {
        rig.Frames(1);
        ASSERT_NEAR(sdk.GetPosition(), 5.0 + (i - 1) * kFrame, 1.01 * kFrame) << "frame " << i;
    }
    float loudest = 0.0f;
    for (const float sample : rig.device.LastOutput()) loudest = std::max(loudest, std::abs(sample));
    EXPECT_GT(loudest, 0.01f) << "the song is heard after the seek";
    EXPECT_LE(clip.First(), static_cast<int64_t>(5.0 * clip.SampleRate()));
    EXPECT_FALSE(sdk.isLoadFailed);
}

TEST_F(SuperpoweredSDKTest, SpeedIsCappedAtThreeAndRaisesThePitch) {
    ASSERT_TRUE(rig.Load(ToneMp3()));
    const struct {
        float asked, rate;
    } cases[] = {{3.5f, 3.0f}, {3.0f, 3.0f}, {1.2f, 1.2f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // Each case starts from 0, so the expected position depends on its own rate alone: asked
        // for 3.5, the song runs at 3.0 and covers 36 frames' worth of music in 12 frames.
        sdk.SetPosition(0.0f, false);
        sdk.SetSpeed(c.asked);
        EXPECT_FLOAT_EQ(sdk.audioSource->GetPitch(), c.rate);
        rig.Frames(12);
        EXPECT_NEAR(sdk.GetPosition(), 12 * kFrame * c.rate, 1e-3) << "the song runs at the rate";
    }
}

TEST_F(SuperpoweredSDKTest, VolumeIsSilentWhileMusicIsOff) {
    sdk.SetVolume(0.7f);
    EXPECT_FLOAT_EQ(sdk.GetVolume(), 0.7f);
    data.IsMusicOn = false;
    sdk.SetVolume(0.7f);
    EXPECT_FLOAT_EQ(sdk.GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(sdk.audioSource->GetVolume(), 0.0f);
    // The player data's sound settings reach the player through its link.
    data.IsMusicOn = true;
    DataLinks::Call(DataLinks::SetMusicVolume, 1.0f);
    EXPECT_FLOAT_EQ(sdk.GetVolume(), 1.0f);
}

// Fades, frame by frame, on unscaled time (the pause popup fades out with the game stopped).
class SuperpoweredSDKFade : public SuperpoweredSDKTest {
protected:
    SuperpoweredSDKFade() {
        // EXPECT rather than ASSERT, because a gtest ASSERT returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(rig.Load(ToneMp3()));
        // Differs from the volume of 1.0 set next, so a fade-in that ends at the song volume can
        // be told from one that ends at full volume.
        sdk.songVolume = 0.8f;
        sdk.SetVolume(1.0f);
        sdk.PlayMusic();
        rig.Frames(6);
    }
    // The volume after each of n frames.
    std::vector<float> Volumes(int n) {
        std::vector<float> v;
        for (int i = 0; i < n; ++i) {
            rig.Frames(1);
            // Element k is taken after k + 1 frames, so v[10] lies 11 frames into a fade.
            v.push_back(sdk.GetVolume());
        }
        return v;
    }
};

TEST_F(SuperpoweredSDKFade, FadeInReachesTheSongVolumeInItsTimeWhateverTheTimeScale) {
    // At scale 0 a fade that ran on scaled time would never move, so the second pass is the one
    // that proves it does not.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        Time::SetTimeScale(timeScale);
        sdk.SetVolume(0.0f);
        sdk.PauseMusic();
        sdk.SmoothPlay(0.5f);
        EXPECT_TRUE(sdk.IsPlaying());
        const std::vector<float> v = Volumes(30);
        for (std::size_t i = 1; i < v.size(); ++i) EXPECT_GE(v[i], v[i - 1]);
        EXPECT_LT(v[10], 0.8f) << "still rising a third of the way in";
        EXPECT_FLOAT_EQ(v.back(), 0.8f) << "0.5 s later the song volume, exactly";
        EXPECT_FLOAT_EQ(Volumes(10).back(), 0.8f);
    }
    // The loop ends on scale 0, and the scale is set through a static call, so it is put back
    // here.
    Time::SetTimeScale(1.0f);
}

TEST_F(SuperpoweredSDKFade, FadeInWithMusicOffPlaysSilently) {
    data.IsMusicOn = false;
    sdk.SmoothPlay(0.5f);
    // 40 frames run past the 30 that the half second takes, so the end of the fade is covered as
    // well as its course.
    for (float v : Volumes(40)) EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(sdk.IsPlaying());
}

TEST_F(SuperpoweredSDKFade, FadeOutEndsRewoundAndPlayingSilently) {
    for (const float seconds : {0.0f, 0.3f}) {
        SCOPED_TRACE(seconds);
        sdk.SetVolume(1.0f);
        sdk.SetPosition(0.5f, false);
        sdk.SmoothStop(seconds);
        const std::vector<float> v = Volumes(20);
        if (seconds > 0.0f) {
            EXPECT_GT(v[5], 0.0f) << "fading, not cut";
        }
        EXPECT_EQ(v.back(), 0.0f);
        EXPECT_TRUE(sdk.IsPlaying()) << "left playing at volume 0";
        // The song plays on after the rewind, so the bound allows for that. With 0 seconds it
        // rewinds at once and plays for about 20 frames, 0.33 s; with 0.3 the fade takes 18 of the
        // 20 frames. Without a rewind the position would be near 0.83.
        EXPECT_LT(sdk.GetPosition(), seconds > 0.0f ? 0.2f : 0.35f) << "rewound to 0";
    }
}

TEST_F(SuperpoweredSDKFade, ANewFadeStopsTheOneInProgress) {
    sdk.SetPosition(0.1f, false);
    sdk.SmoothStop(0.3f);
    rig.Frames(6);
    sdk.SmoothPlay(0.5f);
    const std::vector<float> v = Volumes(30);
    EXPECT_FLOAT_EQ(v.back(), 0.8f) << "the fade-out never finishes";
    for (std::size_t i = 1; i < v.size(); ++i) EXPECT_GE(v[i], v[i - 1]);
    // From 0.1, the 6 and then 30 frames bring the song to about 0.7. A surviving fade-out would
    // have rewound it 12 frames into the fade-in, leaving it near 0.3.
    EXPECT_GT(sdk.GetPosition(), 0.6f) << "never rewound";

    sdk.SmoothPlay(1.0f);
    rig.Frames(3);
    sdk.SmoothStop(0.0f);
    rig.Frames(40);
    EXPECT_EQ(sdk.GetVolume(), 0.0f) << "and a fade-out stops a fade-in";
}

TEST(SuperpoweredSDKBeat, ParseBPM) {
    // The text is the tempo, a bar and an offset in milliseconds. The result is the offset in
    // seconds plus 0.835 of a beat, brought within one beat: "120|250" has a beat of 0.5 s, so
    // 0.25 + 0.4175 = 0.6675 becomes 0.1675. Text that does not parse, or a tempo not above zero,
    // gives 100 and 0, dropping the offset too.
    const struct {
        const char* text;
        float bpm, offset;
    } cases[] = {
        {"", 100.0f, 0.0f},
        {"120|250", 120.0f, 0.25f + 0.5f * 0.835f - 0.5f},  // 0.6675 is more than the 0.5 s beat
        {"60|2000", 60.0f, std::fmod(2.0f + 0.835f, 1.0f)},  // more than a beat: within one beat
        {"90|0", 90.0f, (60.0f / 90.0f) * 0.835f},
        {"fast|10", 100.0f, 0.0f},
        {"120", 100.0f, 0.0f},
        {"0|10", 100.0f, 0.0f},
        {"-60|10", 100.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SuperpoweredSDK::Beat beat = SuperpoweredSDK::ParseBPM(c.text);
        EXPECT_FLOAT_EQ(beat.bpm, c.bpm);
        EXPECT_NEAR(beat.offset, c.offset, 1e-5f);
    }
}

} // namespace
