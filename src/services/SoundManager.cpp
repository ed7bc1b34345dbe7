/*
 * Awake loads the clips of the key-to-name table into a mixer under their clip names; Play then
 * turns a key into its name, and PlaySingleSound checks the setting and starts the clip.
 */
#include "services/SoundManager.h"

#include "data/DataLinks.h"
#include "data/PlayerData.h"
#include "platform/audio/EffectsMixer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

SoundManager::SoundManager(AudioDevice* device)
    : soundDict{{SoundKey::LOADING, "loading"},
                {SoundKey::WIN, "Bonus_Win"},
                {SoundKey::BUY, "buy_sound"},
                {SoundKey::CLICK, "click"},
                {SoundKey::DIE, "die-explosion"},
                {SoundKey::MISTERY_OPEN, "mystery_open_2"},
                {SoundKey::POPUP_OPEN, "popup_open"},
                {SoundKey::STAR_COLLECT, "star"},
                {SoundKey::CHALLENGE_COMPLETE, "MissionCompleted"}},
      device_(device) {}

SoundManager::~SoundManager() = default;

void SoundManager::Awake() {
    if (instance) {
        // A copy returns before registered_ is set, so its OnDestroy leaves the first instance's
        // volume link in place.
        Destroy(gameObject());
        return;
    }
    instance = this;
    registered_ = true;
    DontDestroyOnLoad(gameObject());
    // The link holds a handle, so a call after this object is gone does nothing.
    DataLinks::SetSoundVolume = [self = Handle<SoundManager>(this)](float volume) {
        if (self) self->soundVolume = volume;
    };
    if (!device_) {
        Debug::LogWarning("Sound effects have no audio device; effects stay silent");
        return;
    }
    mixer_ = std::make_unique<EffectsMixer>(*device_);
    for (const auto& [key, name] : soundDict) {
        const std::string path = Resources::SoundPath(name);
        // A clip with an empty path is skipped and the others still load.
        if (!path.empty()) mixer_->Load(name, path);
    }
}

void SoundManager::OnDestroy() {
    if (registered_) DataLinks::SetSoundVolume = nullptr;
}

void SoundManager::Play(SoundKey key) {
    const auto it = soundDict.find(key);
    if (it == soundDict.end()) return;
    PlaySingleSound(it->second);
}

bool SoundManager::PlaySingleSound(const std::string& name) {
    const PlayerData* data = PlayerData::Instance.get();
    // Until the player data exists, sound counts as on.
    if (data && !data->IsSoundOn) return false;
    // Without a device mixer_ is null and the answer is false.
    return mixer_ && mixer_->Play(name, 1.0f);
}
