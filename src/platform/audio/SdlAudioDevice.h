#pragma once
#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <memory>

// The sound card through SDL's audio callback (stereo float). The callback runs the mixer on
// SDL's audio thread; Advance reads the position the mixer published there and carries it on to
// the present moment. The app opens it for windowed runs and falls back to the virtual device
// when no sound card can be opened.
class SdlAudioDevice : public AudioDevice {
    struct OpenToken {
        explicit OpenToken() = default;
    };

public:
    // Empty pointer (and an error line in the debug log) when no audio output can be opened.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate = kDefaultSampleRate, int bufferFrames = 512);
    ~SdlAudioDevice() override;

    void Advance(double seconds) override;
    bool IsVirtual() const override { return false; }

    // Made only by Open (the token is private).
    SdlAudioDevice(OpenToken, int sampleRate);

private:
    uint32_t device_ = 0;
};
