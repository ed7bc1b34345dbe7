#include "platform/audio/AudioClip.h"

#include <utility>

AudioClip::AudioClip(std::string name, int sampleRate, PcmBuffer interleavedStereo)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(interleavedStereo)) {
    samples_.resize(samples_.size() - samples_.size() % kChannels);
    frames_ = static_cast<int64_t>(samples_.size() / kChannels);
}
