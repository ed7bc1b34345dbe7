/*
 * Sets up whole and streamed clips, and moves a stream's readable end forward as its samples are
 * written.
 */
#include "platform/audio/AudioClip.h"

#include <utility>

AudioClip::AudioClip(std::string name, int sampleRate, PcmBuffer interleavedStereo)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(interleavedStereo)) {
    // Drops a trailing half frame: 7 samples become 6, which is 3 frames.
    samples_.resize(samples_.size() - samples_.size() % kChannels);
    frames_ = static_cast<int64_t>(samples_.size() / kChannels);
    available_.store(frames_, std::memory_order_relaxed);
}

AudioClip::AudioClip(StreamTag, std::string name, int sampleRate, int64_t frames)
    : name_(std::move(name)), sampleRate_(sampleRate), frames_(std::max<int64_t>(frames, 0)) {
    // Sized once, never again: the mixer reads through the data pointer while the stream writes.
    samples_.resize(static_cast<size_t>(frames_) * kChannels);
    // A stream of no frames has nothing to wait for, so it starts out ended.
    ended_.store(frames_ == 0, std::memory_order_relaxed);
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, int sampleRate, int64_t frames) {
    return std::make_shared<AudioClip>(StreamTag{}, std::move(name), sampleRate, frames);
}

void AudioClip::Publish(int64_t frames) {
    const int64_t now = available_.load(std::memory_order_relaxed);
    // The release store makes samples written before it visible to a reader that acquires the new
    // count. With 900 of 1000 frames available, publishing 200 gives 1000.
    available_.store(std::clamp<int64_t>(now + frames, now, frames_), std::memory_order_release);
}

void AudioClip::End() { ended_.store(true, std::memory_order_release); }
