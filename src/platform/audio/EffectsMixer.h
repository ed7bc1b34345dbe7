#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

class AudioClip;
class AudioDevice;
class AudioMixer;

// Short sound effects by clip name, each played once over the music and left to finish (several
// may overlap). The effects player of the game loads its clips here ("Sounds/<name>.wav") and
// plays them by name. Main thread only.
class EffectsMixer {
public:
    explicit EffectsMixer(AudioDevice& device);

    // Loads a WAV (or, by extension, an MP3) under `name`; false, logged, when it cannot be read.
    bool Load(const std::string& name, const std::string& path);
    // Loads every .wav in `folder` under its file name without extension; returns how many loaded.
    int LoadFolder(const std::string& folder);
    void Add(const std::string& name, std::shared_ptr<const AudioClip> clip);
    bool Has(std::string_view name) const;

    // Starts the named clip once at `volume` × the effects volume. An unknown name plays nothing
    // and returns false.
    bool Play(std::string_view name, float volume = 1.0f);
    // Stops every effect that is still sounding.
    void StopAll();

    // 0 … 1, for effects started from now on.
    void SetVolume(float volume);
    float GetVolume() const { return volume_; }

private:
    std::shared_ptr<AudioMixer> mixer_;
    int sampleRate_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    float volume_ = 1.0f;
};
