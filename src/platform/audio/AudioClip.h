#pragma once
#include "platform/audio/PcmBuffer.h"

#include <cstdint>
#include <span>
#include <string>

// A decoded sound held in memory: interleaved stereo float samples at the mixer's rate, never
// changed once made, so the mixer thread can read it while the main thread owns it. Made by
// Mp3Clip and WavClip (or in code by tests and tools) and handed to an AudioSource or the
// EffectsMixer through a shared pointer.
class AudioClip {
public:
    static constexpr int kChannels = 2;

    AudioClip(std::string name, int sampleRate, PcmBuffer interleavedStereo);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    // Length in samples per channel (frames) and in seconds.
    int64_t Frames() const { return frames_; }
    double Length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
    std::span<const float> Samples() const { return samples_; }

private:
    std::string name_;
    int sampleRate_;
    PcmBuffer samples_;
    int64_t frames_;
};
