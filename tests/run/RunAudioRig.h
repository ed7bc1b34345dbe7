#pragma once
#include <filesystem>
#include <string>

#include "platform/audio/VirtualAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/SuperpoweredSDK.h"

namespace runtest {

constexpr double kFrame = 1.0 / 60.0;

// A 1 s 440 Hz tone made by tools/audio-fixtures.
inline std::string ToneMp3() { return std::string(SONGROAD_SOURCE_DIR) + "/tests/fixtures/tone_440hz_1s_44k_mono.mp3"; }

// An engine with a virtual audio device that advances with each frame, as the app does, and the
// persistent music player on it.
struct AudioRig {
    Engine engine;
    VirtualAudioDevice device;
    SuperpoweredSDK* player = nullptr;

    AudioRig() { player = &GameObject::Create("SuperpoweredSDK").AddComponent<SuperpoweredSDK>(&device); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            device.Advance(kFrame);
            engine.Frame(kFrame);
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Loads a file and steps until the load has ended either way.
    bool Load(const std::string& path, int maxFrames = 10) {
        player->LoadMusic(path, false, false);
        for (int i = 0; i < maxFrames && !player->isReady && !player->isLoadFailed; ++i) Frames(1);
        return player->isReady;
    }
};

} // namespace runtest
