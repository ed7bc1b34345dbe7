#pragma once
#include <memory>

class AudioMixer;

// Where mixed sound goes: the sound card (SdlAudioDevice) or nowhere at the pace of a virtual
// clock (VirtualAudioDevice, for headless runs and tests). The app makes one at start and calls
// Advance once a frame, before the frame's logic reads any music position; AudioSources and the
// EffectsMixer are made on it and share its mixer, so they stay safe if they outlive it.
class AudioDevice {
public:
    static constexpr int kDefaultSampleRate = 44100;

    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Once a frame on the main thread, with the frame's unscaled time. The virtual device mixes
    // exactly that much sound; a real device ignores the time and reads what its callback
    // published. Afterwards every source's position is that of the sound being heard now.
    virtual void Advance(double seconds) = 0;
    // True for the virtual device, whose output nobody hears.
    virtual bool IsVirtual() const = 0;

    int SampleRate() const;
    const std::shared_ptr<AudioMixer>& Mixer() const { return mixer_; }

protected:
    explicit AudioDevice(int sampleRate);

    std::shared_ptr<AudioMixer> mixer_;
};
