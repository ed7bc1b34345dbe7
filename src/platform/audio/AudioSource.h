#pragma once
#include "platform/audio/AudioCommand.h"

#include <cstdint>
#include <memory>

class AudioClip;
class AudioDevice;
class AudioMixer;

// One playing sound with a position: a clip on a mixer slot, with play, pause, stop, seek, volume,
// pitch and looping, and its position in seconds. The music player owns one for the song.
// Setters take effect in the mixer at its next buffer; getters answer at once with what was just
// asked (a seek reads back its target) and otherwise with the position of the sound being heard,
// as of the device's last Advance. Main thread only.
class AudioSource {
public:
    static constexpr float kMaxPitch = 3.0f;

    explicit AudioSource(AudioDevice& device);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Replaces the clip (the old one is freed once the mixer has let go of it); stopped at 0.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

    // Plays from the current position (from the start after the clip has run out or after Stop).
    void Play();
    // Stops, keeping the position; Play resumes from it.
    void Pause();
    // Stops and rewinds to 0.
    void Stop();
    // False when paused, stopped, or once a clip that does not loop has played to its end
    // (it is then rewound to 0).
    bool IsPlaying() const;

    // 0 … 1; a change ramps over one mixer buffer, so stepped fades are smooth.
    void SetVolume(float volume);
    float GetVolume() const { return volume_; }
    // Playback rate, 0 … kMaxPitch: 1.5 plays (and advances) one and a half times as fast.
    void SetPitch(float pitch);
    float GetPitch() const { return pitch_; }
    // Off by default: the clip stops at its end.
    void SetLoop(bool loop);
    bool GetLoop() const { return loop_; }

    // Position in seconds of the clip, clamped to 0 … its length.
    void SetTime(double seconds);
    double GetTime() const;
    // Position in samples of the clip.
    int64_t GetTimeSamples() const;

    // False when the mixer had no free slot; such a source stays silent.
    bool HasSlot() const { return slot_ >= 0; }

private:
    double PositionFrames() const;
    bool Pending() const;
    void Send(AudioCommand::Type type, double value);

    std::shared_ptr<AudioMixer> mixer_;
    int slot_ = -1;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    // What was last asked, read back until the mixer has applied it.
    bool playing_ = false;
    double frames_ = 0.0;
    uint64_t pendingSeq_ = 0;
};
