/*
 * Creates the shared mixer and reports the rate it runs at, which is the mixer's own.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioMixer.h"

AudioDevice::AudioDevice(int sampleRate) : mixer_(std::make_shared<AudioMixer>(sampleRate)) {}

AudioDevice::~AudioDevice() = default;

int AudioDevice::SampleRate() const { return mixer_->SampleRate(); }
