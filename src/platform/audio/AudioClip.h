#pragma once
#include "platform/audio/PcmBuffer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// A decoded sound held in memory: interleaved stereo signed 16-bit samples at the mixer's rate,
// never changed once written, so the mixer thread can read it while the main thread owns it; the
// mixer turns them into float as it mixes. Made by Mp3Clip and WavClip (or in code by tests and
// tools) and handed to an AudioSource or the EffectsMixer through a shared pointer.
//
// A clip can also be streamed: made with its whole length known and its samples still to come,
// then written front to back by one decoding thread, which publishes how many frames are whole
// (Available). Readers read only below Available; the mixer waits at that point until more comes.
// A stream that stops early (a damaged file, a dropped load) is cut there: the sound ends where
// its samples end.
//
// A long song need not be held whole: its stream keeps only a window of it decoded around where
// it plays (Mp3Clip::Stream::Fill), gives back the memory of what lies behind, and
// decodes again from the file when the sound is sent somewhere outside the window (a seek back, a
// loop). Readers then read only from First() to Available(), and wait outside it.
class AudioClip {
public:
    static constexpr int kChannels = 2;
    // A sample's value as float: full scale is ±1 (exact: a power of two).
    static constexpr float kSampleToFloat = 1.0f / 32768.0f;

    // A whole clip.
    AudioClip(std::string name, int sampleRate, PcmBuffer interleavedStereo);
    // A streamed clip of `frames` frames, none written yet. Its memory is taken now but no page of
    // it is touched until written, so it costs only what is decoded.
    static std::shared_ptr<AudioClip> Streamed(std::string name, int sampleRate, int64_t frames);

    // A float sample (±1 full scale) as a clip stores it, rounded and clipped to 16 bits.
    static int16_t FromFloat(float value) {
        const float scaled = std::isfinite(value) ? std::round(value * 32768.0f) : 0.0f;
        return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    }
    static float ToFloat(int16_t sample) { return static_cast<float>(sample) * kSampleToFloat; }

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    // Length in samples per channel (frames) and in seconds: the whole sound's, even while a
    // stream is still being written.
    int64_t Frames() const { return frames_; }
    double Length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
    // Every sample; of a streamed clip only the first Available() frames may be read.
    std::span<const int16_t> Samples() const { return samples_; }
    // Memory the samples take.
    size_t Bytes() const { return samples_.capacity() * sizeof(int16_t); }

    // Frames that may be read (all of a whole clip), from First() on. Any thread.
    int64_t Available() const { return available_.load(std::memory_order_acquire); }
    // The first frame that may be read: 0 unless a window let go of what lies before.
    int64_t First() const { return first_.load(std::memory_order_acquire); }
    // All written, or cut: no more frames will come.
    bool Ended() const { return ended_.load(std::memory_order_acquire); }
    bool Whole() const { return Available() == frames_; }
    // The frames a reader may use from here on: Available() once the stream has ended, the whole
    // length while more may come (the reader then waits at Available()).
    int64_t PlayableFrames() const { return Ended() ? Available() : frames_; }

    // ---- The one writing thread of a streamed clip ----
    // Room for the frames from Available() on.
    std::span<int16_t> WritableFrom() {
        const auto written = static_cast<size_t>(available_.load(std::memory_order_relaxed));
        return std::span<int16_t>(samples_).subspan(written * kChannels);
    }
    // The next `frames` frames are written and may be read.
    void Publish(int64_t frames);
    // No more frames come; the clip ends at what was published (whole, or cut short).
    void End();
    // What is written is dropped and writing goes on from `frame` (a stream that decodes again
    // from there): nothing may be read until the frames from there are published again.
    void RestartAt(int64_t frame);
    // The frames before `frame` are no longer needed: they may not be read, and the memory of
    // their whole pages goes back to the system.
    void Release(int64_t frame);

private:
    struct StreamTag {};

public:
    // Only through Streamed.
    AudioClip(StreamTag, std::string name, int sampleRate, int64_t frames);

private:
    std::string name_;
    int sampleRate_;
    PcmBuffer samples_;
    int64_t frames_;
    std::atomic<int64_t> available_{0};
    std::atomic<int64_t> first_{0};
    std::atomic<bool> ended_{true};
};
