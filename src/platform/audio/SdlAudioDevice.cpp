/*
 * Plays the mixer through an SDL output device: SDL calls Callback on its own thread whenever it
 * needs a buffer, and Advance updates the same mixer from the caller's thread. Both pass times
 * from NowSeconds, so the mixer gets them on one clock. Open acquires the audio subsystem and then
 * the device, and the destructor releases them in reverse order.
 */
#include "platform/audio/SdlAudioDevice.h"

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Debug.h"

#include <SDL.h>

#include <string>

namespace {

double NowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The length is in bytes and a frame is one float per channel: with two channels, 4096 bytes make
// 512 frames.
void Callback(void* user, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(user);
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    mixer->Mix(reinterpret_cast<float*>(stream), frames, NowSeconds());
}

} // namespace

SdlAudioDevice::SdlAudioDevice(OpenToken, int sampleRate) : AudioDevice(sampleRate) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(std::string("SdlAudioDevice: no audio: ") + SDL_GetError());
        return nullptr;
    }
    auto device = std::make_unique<SdlAudioDevice>(OpenToken{}, sampleRate);
    SDL_AudioSpec want{};
    want.freq = device->SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = Callback;
    want.userdata = device->mixer_.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, so the mixer's rate is the clips' rate.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // SDL gives 0 on failure. device_ then stays 0, so the destructor does nothing and the
    // subsystem has to be released here.
    if (device->device_ == 0) {
        Debug::LogError(std::string("SdlAudioDevice: cannot open audio output: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Debug::Log("SdlAudioDevice: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
               " output at " + std::to_string(have.freq) + " Hz, " + std::to_string(have.samples) + " frames a buffer");
    // A newly opened SDL device is paused; the callback starts only now, with the mixer already in
    // place.
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        // Closing waits for a running callback, so the mixer is never used after this.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Advance(double) { mixer_->Update(NowSeconds(), true); }
