/*
 * Checks SoundManager by listening to the mixed output of a test audio rig. The fixture writes a
 * generated clip to a temporary folder, points the engine's resources there, then adds the manager
 * and the player data whose sound switch the cases flip. One test leaves the fixture aside and
 * tries the packaged clips instead.
 */
#include "RunAudioRig.h"
#include "data/DataLinks.h"
#include "data/PlayerData.h"
#include "platform/TempDir.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "services/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

// A 16-bit mono WAV holding one steady level for a tenth of a second.
std::string SteadyWav() {
    constexpr std::uint32_t kRate = 44100, kFrames = 4410;
    std::string b;
    auto put = [&](std::uint32_t v, int bytes) {
        // Low byte first, as WAV requires: 8000 is 0x1F40, so it goes out as 0x40, 0x1F.
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    b += "RIFF";
    // The RIFF size leaves out the 8 bytes up to its own end: 36 header bytes plus 8820 of samples
    // gives 8856, in a file of 8864.
    put(36 + kFrames * 2, 4);
    b += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    b += "data";
    put(kFrames * 2, 4);
    for (std::uint32_t i = 0; i < kFrames; ++i) put(8000, 2);
    return b;
}

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        Debug::SetEchoToStderr(false);
        assets.Write("Sounds/die-explosion.wav", SteadyWav());
        rig.engine.resources().SetRoot(assets.str());
        sounds = &GameObject::Create("SoundManager").AddComponent<SoundManager>(&rig.device);
        data = &GameObject::Create("PlayerData").AddComponent<PlayerData>();
        rig.Frames(1);
    }
    ~SoundManagerTest() override { Debug::SetEchoToStderr(true); }

    // Each call advances the rig by one frame, so it also uses up playing time.
    bool Heard() {
        rig.Frames(1);
        const auto out = rig.device.LastOutput();
        return std::any_of(out.begin(), out.end(), [](float s) { return s != 0.0f; });
    }

    // Declared before the rig, so it is destroyed after it and the folder outlasts the engine
    // reading from it.
    enginetest::TempDir assets;
    runtest::AudioRig rig;
    SoundManager* sounds = nullptr;
    PlayerData* data = nullptr;
};

TEST_F(SoundManagerTest, PlaysTheKeysClipOnceOnlyWithSoundOn) {
    EXPECT_EQ(SoundManager::instance.get(), sounds);
    EXPECT_EQ(sounds->soundDict.at(SoundKey::DIE), "die-explosion");
    EXPECT_EQ(sounds->soundDict.size(), 9u);
    // The folder holds only die-explosion.wav, so WIN has nothing to play even with sound on.
    const struct {
        const char* what;
        bool soundOn;
        SoundKey key;
        bool heard;
    } cases[] = {
        {"sound on", true, SoundKey::DIE, true},
        {"sound off", false, SoundKey::DIE, false},
        {"no clip for the key", true, SoundKey::WIN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data->IsSoundOn = c.soundOn;
        sounds->Play(c.key);
        EXPECT_EQ(Heard(), c.heard);
        // Ten frames at 60 a second are about 0.17 s, longer than the 0.1 s clip, so only a
        // looping sound would still be heard.
        rig.Frames(10);
        EXPECT_FALSE(Heard()) << "once, not looping";
    }
}

// The packaged clips carry the names the keys ask for.
TEST(SoundManagerPackaged, EveryKeyHasAPackagedClipThatSounds) {
    Debug::SetEchoToStderr(false);
    runtest::AudioRig rig;
    rig.engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    SoundManager& sounds = GameObject::Create("SoundManager").AddComponent<SoundManager>(&rig.device);
    for (const auto& [key, name] : sounds.soundDict) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(sounds.PlaySingleSound(name));
    }
    Debug::SetEchoToStderr(true);
}

TEST_F(SoundManagerTest, ThePlayerDataSetsTheEffectsVolume) {
    EXPECT_FLOAT_EQ(sounds->soundVolume, 0.2f);
    DataLinks::Call(DataLinks::SetSoundVolume, 0.3f);
    EXPECT_FLOAT_EQ(sounds->soundVolume, 0.3f);
}

TEST_F(SoundManagerTest, ALaterCopyDestroysItself) {
    GameObject::Create("Copy").AddComponent<SoundManager>(&rig.device);
    // Destroyed objects go at the end of a frame, so one must run before the lookup.
    rig.Frames(1);
    EXPECT_EQ(GameObject::Find("Copy"), nullptr);
    EXPECT_EQ(SoundManager::instance.get(), sounds);
}

} // namespace
