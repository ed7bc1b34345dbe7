#pragma once
#include "platform/audio/PcmBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// A decoded sound held in memory: interleaved stereo signed 16-bit samples at the mixer's rate,
// never changed once made, so the mixer thread can read it while the main thread owns it; the
// mixer turns them into float as it mixes. Made by Mp3Clip and WavClip (or in code by tests and
// tools) and handed to an AudioSource or the EffectsMixer through a shared pointer.
class AudioClip {
public:
    static constexpr int kChannels = 2;
    // A sample's value as float: full scale is ±1 (exact: a power of two).
    static constexpr float kSampleToFloat = 1.0f / 32768.0f;

    AudioClip(std::string name, int sampleRate, PcmBuffer interleavedStereo);

    // A float sample (±1 full scale) as a clip stores it, rounded and clipped to 16 bits.
    static int16_t FromFloat(float value) {
        const float scaled = std::isfinite(value) ? std::round(value * 32768.0f) : 0.0f;
        return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    }
    static float ToFloat(int16_t sample) { return static_cast<float>(sample) * kSampleToFloat; }

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    // Length in samples per channel (frames) and in seconds.
    int64_t Frames() const { return frames_; }
    double Length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
    std::span<const int16_t> Samples() const { return samples_; }
    // Memory the samples take.
    size_t Bytes() const { return samples_.capacity() * sizeof(int16_t); }

private:
    std::string name_;
    int sampleRate_;
    PcmBuffer samples_;
    int64_t frames_;
};
