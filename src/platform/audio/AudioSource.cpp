/*
 * Drives one mixer slot by sending it commands, and keeps a local copy of what was asked. A
 * command that changes the clip, position or play state records its sequence number; until the
 * mixer has applied that number, the getters answer from playing_ and frames_, and afterwards from
 * the mixer's view of the slot. Without a slot nothing is sent and the position reads 0, though
 * clip, volume, pitch and loop are still stored.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Debug.h"

#include <algorithm>
#include <cmath>

AudioSource::AudioSource(AudioDevice& device) : mixer_(device.Mixer()), slot_(mixer_->AcquireSlot()) {
    if (slot_ < 0) Debug::LogWarning("AudioSource: no free mixer slot; this source stays silent");
}

AudioSource::~AudioSource() {
    // SetClip gave the mixer a raw pointer, so the owning reference goes back with the slot
    // instead of being dropped here.
    if (slot_ >= 0) mixer_->ReleaseSlot(slot_, std::move(clip_));
}

bool AudioSource::Pending() const { return mixer_->AppliedSeq() < pendingSeq_; }

double AudioSource::PositionFrames() const {
    if (slot_ < 0 || !clip_) return 0.0;
    return Pending() ? frames_ : mixer_->View(slot_).positionFrames;
}

bool AudioSource::IsPlaying() const {
    if (slot_ < 0 || !clip_) return false;
    return Pending() ? playing_ : mixer_->View(slot_).playing;
}

void AudioSource::Send(AudioCommand::Type type, double value) {
    if (slot_ < 0) return;
    AudioCommand command;
    command.type = type;
    command.slot = slot_;
    command.value = value;
    const uint64_t seq = mixer_->Send(command);
    // Only what moves the position or starts and stops the sound is read back until applied.
    const bool movesPosition = type == AudioCommand::Type::Play || type == AudioCommand::Type::Pause ||
                               type == AudioCommand::Type::Stop || type == AudioCommand::Type::Seek;
    // A zero sequence number leaves the earlier one in place, so Pending never waits for a command
    // that got no number.
    if (seq != 0 && movesPosition) pendingSeq_ = seq;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (slot_ < 0) {
        clip_ = std::move(clip);
        return;
    }
    AudioCommand command;
    command.type = AudioCommand::Type::SetClip;
    command.slot = slot_;
    command.clip = clip.get();
    // The old clip's reference travels with the command, since the mixer may still be reading that
    // clip until the switch.
    std::shared_ptr<const AudioClip> old = std::move(clip_);
    clip_ = std::move(clip);
    playing_ = false;
    frames_ = 0.0;
    const uint64_t seq = mixer_->Send(command, std::move(old));
    if (seq != 0) pendingSeq_ = seq;
}

void AudioSource::Play() {
    if (!clip_) return;
    // Must be read before Send makes the source pending, because frames_ is then what the getters
    // return.
    frames_ = PositionFrames();
    if (frames_ >= static_cast<double>(clip_->Frames())) frames_ = 0.0;
    playing_ = true;
    Send(AudioCommand::Type::Play, 0.0);
}

void AudioSource::Pause() {
    frames_ = PositionFrames();
    playing_ = false;
    Send(AudioCommand::Type::Pause, 0.0);
}

void AudioSource::Stop() {
    frames_ = 0.0;
    playing_ = false;
    Send(AudioCommand::Type::Stop, 0.0);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Send(AudioCommand::Type::SetVolume, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, kMaxPitch) : 1.0f;
    Send(AudioCommand::Type::SetPitch, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    Send(AudioCommand::Type::SetLoop, loop ? 1.0 : 0.0);
}

void AudioSource::SetTime(double seconds) {
    if (!clip_) return;
    const double frames = std::isfinite(seconds) ? seconds * clip_->SampleRate() : 0.0;
    // Taken before Send for the same reason: playing_ may still be true for a clip that has since
    // run out.
    playing_ = IsPlaying();
    // At 48000 Hz, 1.5 seconds gives frame 72000; a time past the end lands on the clip's length.
    frames_ = std::clamp(frames, 0.0, static_cast<double>(clip_->Frames()));
    Send(AudioCommand::Type::Seek, frames_);
}

double AudioSource::GetTime() const {
    if (!clip_ || clip_->SampleRate() <= 0) return 0.0;
    return PositionFrames() / clip_->SampleRate();
}

int64_t AudioSource::GetTimeSamples() const { return static_cast<int64_t>(std::floor(PositionFrames())); }
