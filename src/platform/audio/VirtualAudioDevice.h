#pragma once
#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <span>
#include <vector>

// An audio device with no sound card: each Advance mixes exactly the samples that the given time
// holds at the sample rate (kept exact over any number of frames), on the calling thread. Headless
// runs use it with the virtual clock, so a run of minutes takes a fraction of a second and the
// music position follows simulated time exactly; tests read the mixed samples back.
class VirtualAudioDevice : public AudioDevice {
public:
    explicit VirtualAudioDevice(int sampleRate = kDefaultSampleRate);

    void Advance(double seconds) override;
    bool IsVirtual() const override { return true; }

    // Interleaved stereo samples mixed by the last Advance.
    std::span<const float> LastOutput() const { return output_; }
    uint64_t FramesConsumed() const { return consumed_; }
    double Clock() const { return clock_; }

private:
    static constexpr int kBufferFrames = 1024; // mixed in pieces the size a sound card asks for

    double clock_ = 0.0;
    uint64_t consumed_ = 0;
    std::vector<float> output_;
};
