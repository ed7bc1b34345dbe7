#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/SoundKey.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class AudioDevice;
class EffectsMixer;

// The game's sound effects: a persistent single instance that plays the clip of a SoundKey once,
// over the music, when the player's sound setting is on. Screens, popups and the run call
// SoundManager::instance->Play(key); the player data sets soundVolume with the sound setting
// (DataLinks::SetSoundVolume). Made once in the start-up scene with the app's audio device;
// a later copy destroys its own object. Clips are the packaged "Sounds/<clip name>.wav".
class SoundManager : public Component {
public:
    static inline Handle<SoundManager> instance;

    // With no device nothing sounds.
    explicit SoundManager(AudioDevice* device = nullptr);
    ~SoundManager() override;

    void Awake() override;
    void OnDestroy() override;

    std::map<SoundKey, std::string> soundDict;
    // Kept with the sound setting by the player data; playback does not use it.
    float soundVolume = 0.2f;

    void Play(SoundKey key);
    // Plays the named clip once when PlayerData's sound setting is on; an unknown name plays nothing.
    // True when a clip started.
    bool PlaySingleSound(const std::string& name);

private:
    AudioDevice* device_ = nullptr;
    std::unique_ptr<EffectsMixer> mixer_;
    bool registered_ = false;
};
