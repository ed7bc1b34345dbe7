/*
 * Plays short effects through an EffectsMixer over steady music on the same virtual device and
 * checks the summed samples. Since the music is constant, whatever exceeds its level in a buffer
 * comes from the effects. A test adds or triggers clips by name, advances the device so that the
 * mixer takes them up, and reads the output. The later tests cover how long a replaced clip lives
 * and how a folder of files is loaded.
 */
#include "AudioTestSupport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EffectsMixer.h"
#include "platform/audio/VirtualAudioDevice.h"

#include <gtest/gtest.h>

#include "platform/TempDir.h"

#include <filesystem>
#include <fstream>
#include <span>

namespace {

using audiotest::ConstantClip;
using audiotest::kRate;

// Music at a steady 0.25 × 0.5 under the effects, so every sample shows what was added to it.
struct Rig {
    VirtualAudioDevice device{kRate};
    AudioSource music{device};
    EffectsMixer effects{device};
    static constexpr float kMusic = 0.125f;
    // The long effect's level as its 16-bit clip holds it.
    inline static const float kLong = audiotest::Stored(0.1f);

    Rig() {
        music.SetClip(ConstantClip(0.25f, 10 * kRate));
        music.SetVolume(0.5f);
        music.Play();
        effects.Add("hit", ConstantClip(0.5f, 100, "hit"));
        // 5000 frames last almost seven buffers of 735, so this effect is still sounding after a
        // test's first step, while "hit" ends within it.
        effects.Add("long", ConstantClip(0.1f, 5000, "long"));
        // Mixes one buffer, so the music is already running before a test measures anything.
        device.Advance(1.0 / 60.0);
    }
    std::span<const float> Out() const { return device.LastOutput(); }
};

TEST(EffectsMixer, OneShotsMixOverTheMusicWithTheirOwnVolume) {
    Rig rig;
    rig.effects.SetVolume(0.5f);
    EXPECT_TRUE(rig.effects.Play("hit", 0.6f));
    rig.device.Advance(1.0 / 60.0);
    const auto out = rig.Out();
    // The clip level, the volume of this play and the mixer volume multiply: 0.5 * 0.6 * 0.5 =
    // 0.15 on top of the music.
    EXPECT_FLOAT_EQ(out[0], Rig::kMusic + 0.5f * 0.6f * 0.5f);
    // Index 199 is the right sample of frame 99, the effect's last; the next index is the left
    // sample of frame 100, where only music remains.
    EXPECT_FLOAT_EQ(out[99 * 2 + 1], Rig::kMusic + 0.15f);
    EXPECT_FLOAT_EQ(out[100 * 2], Rig::kMusic) << "played once, for its own length";
    rig.device.Advance(1.0 / 60.0);
    EXPECT_FLOAT_EQ(rig.Out()[0], Rig::kMusic);
    EXPECT_TRUE(rig.music.IsPlaying());
}

TEST(EffectsMixer, OverlappingEffectsAddUpAndUnknownNamesPlayNothing) {
    Rig rig;
    EXPECT_FALSE(rig.effects.Play("nothing-by-this-name"));
    EXPECT_TRUE(rig.effects.Play("hit"));
    EXPECT_TRUE(rig.effects.Play("hit"));
    EXPECT_TRUE(rig.effects.Play("long", 1.0f));
    rig.device.Advance(1.0 / 60.0);
    // The sum is about 1.225, so the output read here is not clipped at 1.
    EXPECT_FLOAT_EQ(rig.Out()[0], Rig::kMusic + 0.5f + 0.5f + Rig::kLong);
    EXPECT_FLOAT_EQ(rig.Out()[200 * 2], Rig::kMusic + Rig::kLong);
}

TEST(EffectsMixer, StopAllSilencesEffectsButNotTheMusic) {
    Rig rig;
    rig.effects.Play("long");
    rig.device.Advance(1.0 / 60.0);
    rig.effects.StopAll();
    rig.device.Advance(1.0 / 60.0);
    // The effect had more than 4000 frames left, yet the first sample after the stop is already
    // music alone, with no fade.
    EXPECT_FLOAT_EQ(rig.Out()[0], Rig::kMusic);
}

TEST(EffectsMixer, AFullVoicePoolGivesWayToTheNewestEffect) {
    Rig rig;
    for (int i = 0; i < AudioMixer::kMaxOneShots + 8; ++i) rig.effects.Play("long");
    rig.device.Advance(1.0 / 60.0);
    // The voices play the same clip from the same moment, so the level counts them: the pool's
    // limit sounds, not the eight extra.
    EXPECT_FLOAT_EQ(rig.Out()[0], Rig::kMusic + Rig::kLong * AudioMixer::kMaxOneShots);
}

TEST(EffectsMixer, ClipsOutliveTheirReplacementUntilTheyHaveFinishedPlaying) {
    Rig rig;
    auto clip = ConstantClip(0.2f, 2000, "swap");
    std::weak_ptr<const AudioClip> watch = clip;
    rig.effects.Add("swap", std::move(clip));
    rig.effects.Play("swap");
    // Reusing the name replaces the clip for later plays, while the voice already started keeps
    // the old one.
    rig.effects.Add("swap", ConstantClip(0.3f, 10, "swap"));
    rig.device.Advance(1.0 / 60.0);
    EXPECT_FALSE(watch.expired()) << "still sounding";
    // The old clip has 2000 frames and 735 are played; half a second adds 22050, well past its
    // end, so it can be released.
    rig.device.Advance(0.5);
    EXPECT_TRUE(watch.expired());
}

TEST(EffectsMixer, LoadsAFolderOfWavsByFileName) {
    const enginetest::TempDir folder;
    const std::filesystem::path& dir = folder.path();
    {
        // 8-bit mono, 4 frames of silence: the smallest valid file.
        const unsigned char wav[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                     1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x44, 0xAC, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a',
                                     4, 0, 0, 0, 128, 128, 128, 128};
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the folder is read.
        std::ofstream(dir / "click.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav), sizeof wav);
        std::ofstream(dir / "broken.wav", std::ios::binary) << "not a wav";
        std::ofstream(dir / "notes.txt") << "ignored";
    }
    Rig rig;
    audiotest::ErrorLog log;
    EXPECT_EQ(rig.effects.LoadFolder(dir.string()), 1);
    EXPECT_TRUE(rig.effects.Has("click"));
    EXPECT_FALSE(rig.effects.Has("broken"));
    // The broken sound file accounts for the single error; the text file is passed over without
    // one.
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
