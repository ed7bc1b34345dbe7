/*
 * Keeps a map of named clips and fires them as one-shot commands at the mixer, without tracking
 * them afterwards. Loading converts to the device's sample rate and ends in Add; Play looks the
 * name up, fixes the gain and lends the mixer a reference to the clip for as long as it may sound.
 */
#include "platform/audio/EffectsMixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Mp3Clip.h"
#include "platform/audio/WavClip.h"
#include "platform/engine/Debug.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

EffectsMixer::EffectsMixer(AudioDevice& device) : mixer_(device.Mixer()), sampleRate_(device.SampleRate()) {}

bool EffectsMixer::Load(const std::string& name, const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    // Anything without one of these two exact extensions is read as WAV.
    auto clip = (ext == ".mp3" || ext == ".MP3") ? Mp3Clip::Load(path, sampleRate_) : WavClip::Load(path, sampleRate_);
    if (!clip) return false;
    Add(name, std::move(clip));
    return true;
}

int EffectsMixer::LoadFolder(const std::string& folder) {
    std::error_code ec;
    int loaded = 0;
    // If the folder cannot be opened, ec is set and the iterator equals the end, so the loop is
    // skipped and 0 is returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".wav") continue;
        if (Load(entry.path().stem().string(), entry.path().string())) ++loaded;
    }
    if (ec) Debug::LogWarning("EffectsMixer: cannot read folder \"" + folder + "\": " + ec.message());
    return loaded;
}

void EffectsMixer::Add(const std::string& name, std::shared_ptr<const AudioClip> clip) {
    if (clip) clips_[name] = std::move(clip);
}

bool EffectsMixer::Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

bool EffectsMixer::Play(std::string_view name, float volume) {
    const auto it = clips_.find(name);
    if (it == clips_.end()) return false;
    // The gain is fixed here: 0.5 with an effects volume of 0.8 sends 0.4, and a later SetVolume
    // does not alter it. NaN or infinity counts as silence.
    const float gain = (std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f) * volume_;
    AudioCommand command;
    command.type = AudioCommand::Type::PlayOneShot;
    command.clip = it->second.get();
    command.value = gain;
    // Held for the clip's length after it starts, in case it is replaced or this mixer goes first.
    const AudioClip& clip = *it->second;
    // Counted at the mixer's rate: 22050 frames at 22050 Hz on a 48000 Hz mixer hold for 48001.
    // The max avoids dividing by zero.
    const auto hold = static_cast<int64_t>(std::ceil(static_cast<double>(clip.Frames()) * sampleRate_ /
                                                     std::max(clip.SampleRate(), 1))) + 1;
    return mixer_->Send(command, it->second, hold) != 0;
}

void EffectsMixer::StopAll() {
    AudioCommand command;
    command.type = AudioCommand::Type::StopOneShots;
    mixer_->Send(command);
}

void EffectsMixer::SetVolume(float volume) { volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }
