#include "platform/audio/VirtualAudioDevice.h"

#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

VirtualAudioDevice::VirtualAudioDevice(int sampleRate) : AudioDevice(sampleRate) {}

void VirtualAudioDevice::Advance(double seconds) {
    output_.clear();
    if (seconds > 0.0 && std::isfinite(seconds)) {
        // Counting from the start of the clock keeps the total exact: 60 frames of 1/60 s are
        // exactly one second of samples, however each frame's share rounds.
        const double start = clock_;
        clock_ += seconds;
        const auto target = static_cast<uint64_t>(std::llround(clock_ * SampleRate()));
        const uint64_t frames = target > consumed_ ? target - consumed_ : 0;
        output_.resize(static_cast<size_t>(frames) * AudioMixer::kChannels);
        uint64_t done = 0;
        while (done < frames) {
            const int piece = static_cast<int>(std::min<uint64_t>(kBufferFrames, frames - done));
            mixer_->Mix(output_.data() + done * AudioMixer::kChannels, piece,
                        start + static_cast<double>(done) / SampleRate());
            done += static_cast<uint64_t>(piece);
        }
        consumed_ = std::max(consumed_, target);
    }
    mixer_->Update(clock_, false);
}
