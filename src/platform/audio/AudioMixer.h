#pragma once
#include "platform/audio/AudioCommandQueue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class AudioClip;

// The mixer behind every AudioDevice: a fixed set of source slots (the music and any other
// looping or positioned sound) and a pool of one-shot voices for effects, summed into stereo float.
//
// Two threads meet here. The main thread (AudioSource, EffectsMixer, the device's per-frame
// Advance) sends commands through a lock-free queue and reads, once a frame, what the mixer last
// published. The mixer thread (the device's callback, or the virtual device on the main thread)
// runs Mix, which applies the queued commands, mixes, and publishes the samples it consumed, the
// time it did so and each slot's position. Mix allocates nothing, takes no lock and never waits;
// the published record is a sequence lock that only the reader ever retries.
//
// Clips are borrowed by the mixer thread as raw pointers; the main thread keeps each clip it hands
// over alive until the mixer has applied the command that let go of it (Send's keepUntilApplied),
// so no clip is freed under the mixer and none is freed on the mixer thread.
class AudioMixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kMaxSources = 16;
    static constexpr int kMaxOneShots = 32;

    explicit AudioMixer(int sampleRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return sampleRate_; }

    // ---- Main thread ----

    // A free source slot, or -1 when all are taken.
    int AcquireSlot();
    // Resets the slot in the mixer and frees it; `clip` (the slot's last clip) is kept until then.
    void ReleaseSlot(int slot, std::shared_ptr<const AudioClip> clip);

    // Queues a command; returns its sequence number (0 when the queue was full and it was dropped,
    // which is logged). `keepUntilApplied` stays alive until the mixer has applied this command and
    // then mixed `holdFrames` more frames (a one-shot's length), whether or not the send succeeded.
    uint64_t Send(AudioCommand command, std::shared_ptr<const AudioClip> keepUntilApplied = {},
                  int64_t holdFrames = 0);

    // Reads what the mixer last published and lets go of clips it no longer uses. The device calls
    // it once a frame. `extrapolate` (a real device) advances playing positions by the time since
    // the mixer's last buffer began, up to that buffer's end; the virtual device reads them as they are.
    void Update(double nowSeconds, bool extrapolate);

    struct SourceView {
        double positionFrames = 0.0; // in the clip's samples
        bool playing = false;
    };
    // As of the last Update.
    SourceView View(int slot) const;
    uint64_t AppliedSeq() const { return snapshot_.applied; }
    uint64_t FramesMixed() const { return snapshot_.frames; }
    size_t HeldClipCount() const { return held_.size(); }

    // ---- Mixer thread ----

    // Fills `out` with `frames` interleaved stereo frames; `timestampSeconds` is when they start to play.
    void Mix(float* out, int frames, double timestampSeconds);

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0;
        double rateRatio = 1.0; // clip rate / mixer rate
        double pitch = 1.0;
        float volume = 1.0f;
        float gain = 1.0f; // volume applied at the end of the last buffer; ramps towards volume
        bool playing = false;
        bool loop = false;
    };
    struct OneShot {
        const AudioClip* clip = nullptr;
        double position = 0.0;
        double step = 1.0;
        float gain = 1.0f;
    };
    struct PublishedSlot {
        std::atomic<double> start{0.0};
        std::atomic<double> end{0.0};
        std::atomic<double> step{1.0};
        std::atomic<bool> playing{false};
    };
    struct SlotSnapshot {
        double start = 0.0, end = 0.0, step = 1.0;
        bool playing = false;
    };
    struct Snapshot {
        uint64_t applied = 0;
        uint64_t frames = 0;
        double stamp = 0.0;
        std::array<SlotSnapshot, kMaxSources> slots{};
    };
    struct Held {
        std::shared_ptr<const AudioClip> clip;
        uint64_t seq;
        int64_t holdFrames;
        uint64_t releaseAt;
    };

    void Apply(const AudioCommand& command);
    void Publish(const std::array<double, kMaxSources>& starts, double timestampSeconds);
    bool ReadPublished(Snapshot& out) const;

    const int sampleRate_;

    // Main thread only.
    uint64_t nextSeq_ = 1;
    bool dropping_ = false;
    std::array<bool, kMaxSources> slotUsed_{};
    std::vector<Held> held_;
    Snapshot snapshot_;
    double now_ = 0.0;
    bool extrapolate_ = false;

    // Shared.
    AudioCommandQueue queue_;
    std::atomic<uint64_t> version_{0};
    std::atomic<uint64_t> publishedApplied_{0};
    std::atomic<uint64_t> publishedFrames_{0};
    std::atomic<double> publishedStamp_{0.0};
    std::array<PublishedSlot, kMaxSources> publishedSlots_;

    // Mixer thread only.
    std::array<Voice, kMaxSources> voices_{};
    std::array<OneShot, kMaxOneShots> oneShots_{};
    uint64_t appliedSeq_ = 0;
    uint64_t framesMixed_ = 0;
};
