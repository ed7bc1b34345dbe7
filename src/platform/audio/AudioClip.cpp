/*
 * Keeps the counters that tell readers which frames of a clip may be read. A whole clip is
 * readable once constructed; a streamed one starts with nothing readable and grows through Publish
 * until End. RestartAt empties the readable range and moves it, while Release raises its start and
 * gives memory back.
 */
#include "platform/audio/AudioClip.h"

#include <sys/mman.h>
#include <unistd.h>

#include <limits>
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
    // An empty stream has nothing to wait for, so it counts as ended from the start.
    ended_.store(frames_ == 0, std::memory_order_relaxed);
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, int sampleRate, int64_t frames) {
    return std::make_shared<AudioClip>(StreamTag{}, std::move(name), sampleRate, frames);
}

void AudioClip::Publish(int64_t frames) {
    const int64_t now = available_.load(std::memory_order_relaxed);
    // Publishing 200 frames at 900 of 1000 stops at 1000. The release store pairs with the acquire
    // in Available, so a reader that sees the new count also sees the samples.
    available_.store(std::clamp<int64_t>(now + frames, now, frames_), std::memory_order_release);
}

void AudioClip::End() { ended_.store(true, std::memory_order_release); }

void AudioClip::RestartAt(int64_t frame) {
    frame = std::clamp<int64_t>(frame, 0, frames_);
    // Closed first, so that no reader takes the old frames for the new ones in between.
    first_.store(std::numeric_limits<int64_t>::max(), std::memory_order_release);
    available_.store(frame, std::memory_order_release);
    first_.store(frame, std::memory_order_release);
    ended_.store(frame >= frames_, std::memory_order_release);
}

void AudioClip::Release(int64_t frame) {
    const int64_t from = First();
    frame = std::clamp<int64_t>(frame, from, Available());
    if (frame <= from) return;
    first_.store(frame, std::memory_order_release);
    // Whole pages only; a page the frames before and after share stays.
    static const auto pageSize = static_cast<uintptr_t>(std::max(sysconf(_SC_PAGESIZE), 1L));
    const auto begin = reinterpret_cast<uintptr_t>(samples_.data() + from * kChannels);
    const auto end = reinterpret_cast<uintptr_t>(samples_.data() + frame * kChannels);
    // With 4096-byte pages and an aligned start, releasing 3000 frames (12000 bytes) gives back
    // 8192.
    const uintptr_t a = (begin + pageSize - 1) / pageSize * pageSize, b = end / pageSize * pageSize;
    if (b > a) madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED);
}
