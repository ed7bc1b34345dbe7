#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Debug.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

static_assert(std::atomic<double>::is_always_lock_free, "the mixer publishes doubles without locks");

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

// Adds `frames` frames of `clip` from `position`, advancing by `step` clip frames per output frame
// (linear interpolation between samples, turned from 16-bit into float on the way), with the gain
// ramping from g0 to g1 over the buffer so that a volume change never steps. Returns false once a
// clip that does not loop has run out. A streamed clip is read only as far as it is written: at a
// frame still to come the sound waits (silent, its position held) until it is there, so a seek
// ahead of the decode never plays anything but the song from that point; a clip cut short ends
// where its samples end. A frame a window has let go of (before First) is waited at in the same
// way, until the stream has decoded it again.
bool MixClip(const AudioClip& clip, double& position, double step, bool loop, float g0, float g1, float* out,
             int frames) {
    const int64_t first = clip.First();
    const int64_t length = clip.PlayableFrames();
    const int64_t ready = clip.Available();
    const int16_t* pcm = clip.Samples().data();
    if (length <= 0) return false;
    const float dg = (g1 - g0) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        if (position >= static_cast<double>(length)) {
            if (!loop) return false;
            position = std::fmod(position, static_cast<double>(length));
        }
        const auto i0 = static_cast<int64_t>(position);
        const float t = static_cast<float>(position - static_cast<double>(i0));
        const int64_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : i0);
        if (i0 >= ready || i1 >= ready || i0 < first || i1 < first) return true;
        const int16_t* a = pcm + i0 * 2;
        const int16_t* b = pcm + i1 * 2;
        const float gain = (g0 + dg * static_cast<float>(i + 1)) * AudioClip::kSampleToFloat;
        const float al = a[0], ar = a[1], bl = b[0], br = b[1];
        out[i * 2] += (al + (bl - al) * t) * gain;
        out[i * 2 + 1] += (ar + (br - ar) * t) * gain;
        position += step;
    }
    if (!loop && position >= static_cast<double>(length)) return false;
    return true;
}

} // namespace

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 44100) {}

int AudioMixer::AcquireSlot() {
    for (int i = 0; i < kMaxSources; ++i) {
        if (!slotUsed_[i]) {
            slotUsed_[i] = true;
            return i;
        }
    }
    return -1;
}

void AudioMixer::ReleaseSlot(int slot, std::shared_ptr<const AudioClip> clip) {
    if (slot < 0 || slot >= kMaxSources) return;
    AudioCommand command;
    command.type = AudioCommand::Type::ReleaseSlot;
    command.slot = slot;
    Send(command, std::move(clip));
    slotUsed_[slot] = false;
}

uint64_t AudioMixer::Send(AudioCommand command, std::shared_ptr<const AudioClip> keepUntilApplied, int64_t holdFrames) {
    command.seq = nextSeq_;
    const bool sent = queue_.Push(command);
    if (sent) {
        ++nextSeq_;
        dropping_ = false;
    } else if (!dropping_) {
        // Once per overflow, not once per command: the log must not flood while the mixer is stalled.
        Debug::LogError("AudioMixer: command queue full (the mixer has not run), commands are being dropped");
        dropping_ = true;
    }
    // A dropped command may leave the mixer holding the clip it was meant to replace: keep it for good.
    if (keepUntilApplied) held_.push_back({std::move(keepUntilApplied), sent ? command.seq : kNever, holdFrames, kNever});
    return sent ? command.seq : 0;
}

bool AudioMixer::ReadPublished(Snapshot& out) const {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const uint64_t before = version_.load(std::memory_order_acquire);
        if (before & 1u) continue;
        out.applied = publishedApplied_.load(std::memory_order_relaxed);
        out.frames = publishedFrames_.load(std::memory_order_relaxed);
        out.stamp = publishedStamp_.load(std::memory_order_relaxed);
        for (int i = 0; i < kMaxSources; ++i) {
            const PublishedSlot& p = publishedSlots_[i];
            out.slots[i] = {p.start.load(std::memory_order_relaxed), p.end.load(std::memory_order_relaxed),
                            p.step.load(std::memory_order_relaxed), p.playing.load(std::memory_order_relaxed)};
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        if (version_.load(std::memory_order_relaxed) == before) return true;
    }
    return false;
}

void AudioMixer::Update(double nowSeconds, bool extrapolate) {
    Snapshot fresh;
    if (ReadPublished(fresh)) snapshot_ = fresh;
    now_ = nowSeconds;
    extrapolate_ = extrapolate;
    for (Held& h : held_) {
        if (h.releaseAt == kNever && h.seq != kNever && snapshot_.applied >= h.seq)
            h.releaseAt = snapshot_.frames + static_cast<uint64_t>(std::max<int64_t>(h.holdFrames, 0));
    }
    std::erase_if(held_, [&](const Held& h) { return h.releaseAt != kNever && snapshot_.frames >= h.releaseAt; });
}

AudioMixer::SourceView AudioMixer::View(int slot) const {
    if (slot < 0 || slot >= kMaxSources) return {};
    const SlotSnapshot& s = snapshot_.slots[slot];
    if (!s.playing || !extrapolate_) return {s.end, s.playing};
    // Between callbacks the sound goes on playing: move on by the time since this buffer began,
    // but never past its end (the next callback publishes from there), so the position never jumps back.
    const double elapsed = std::max(0.0, now_ - snapshot_.stamp);
    const double moved = s.start + elapsed * sampleRate_ * s.step;
    return {s.end >= s.start ? std::min(moved, s.end) : s.end, true};
}

void AudioMixer::Apply(const AudioCommand& c) {
    appliedSeq_ = c.seq;
    if (c.type == AudioCommand::Type::PlayOneShot) {
        if (!c.clip || c.clip->Frames() <= 0) return;
        // A full pool gives way to the voice nearest its end rather than dropping the new sound.
        OneShot* target = &oneShots_[0];
        for (OneShot& o : oneShots_) {
            if (!o.clip) {
                target = &o;
                break;
            }
            if (o.position / static_cast<double>(o.clip->Frames()) >
                target->position / static_cast<double>(target->clip->Frames()))
                target = &o;
        }
        *target = {c.clip, 0.0, static_cast<double>(c.clip->SampleRate()) / sampleRate_, static_cast<float>(c.value)};
        return;
    }
    if (c.type == AudioCommand::Type::StopOneShots) {
        oneShots_.fill({});
        return;
    }
    if (c.slot < 0 || c.slot >= kMaxSources) return;
    Voice& v = voices_[c.slot];
    const double length = v.clip ? static_cast<double>(v.clip->Frames()) : 0.0;
    switch (c.type) {
    case AudioCommand::Type::SetClip:
        v.clip = c.clip;
        v.position = 0.0;
        v.playing = false;
        v.rateRatio = c.clip ? static_cast<double>(c.clip->SampleRate()) / sampleRate_ : 1.0;
        break;
    case AudioCommand::Type::Play:
        if (!v.clip) break;
        if (v.position >= length) v.position = 0.0;
        if (!v.playing) v.gain = v.volume; // a voice that starts has nothing to ramp from
        v.playing = true;
        break;
    case AudioCommand::Type::Pause: v.playing = false; break;
    case AudioCommand::Type::Stop:
        v.playing = false;
        v.position = 0.0;
        break;
    case AudioCommand::Type::Seek: v.position = std::clamp(c.value, 0.0, length); break;
    case AudioCommand::Type::SetVolume:
        v.volume = static_cast<float>(c.value);
        if (!v.playing) v.gain = v.volume;
        break;
    case AudioCommand::Type::SetPitch: v.pitch = c.value; break;
    case AudioCommand::Type::SetLoop: v.loop = c.value != 0.0; break;
    case AudioCommand::Type::ReleaseSlot: v = Voice{}; break;
    case AudioCommand::Type::PlayOneShot:
    case AudioCommand::Type::StopOneShots: break;
    }
}

void AudioMixer::Mix(float* out, int frames, double timestampSeconds) {
    AudioCommand command;
    while (queue_.Pop(command)) Apply(command);

    std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
    std::array<double, kMaxSources> starts{};
    for (int i = 0; i < kMaxSources; ++i) {
        Voice& v = voices_[i];
        starts[i] = v.position;
        if (!v.playing || !v.clip || frames <= 0) continue;
        if (!MixClip(*v.clip, v.position, v.pitch * v.rateRatio, v.loop, v.gain, v.volume, out, frames)) {
            // Ran to the end: stopped and rewound, as a source that finished reports.
            v.playing = false;
            v.position = 0.0;
        }
        v.gain = v.volume;
    }
    for (OneShot& o : oneShots_) {
        if (!o.clip || frames <= 0) continue;
        if (!MixClip(*o.clip, o.position, o.step, false, o.gain, o.gain, out, frames)) o = OneShot{};
    }
    framesMixed_ += static_cast<uint64_t>(std::max(frames, 0));
    Publish(starts, timestampSeconds);
}

void AudioMixer::Publish(const std::array<double, kMaxSources>& starts, double timestampSeconds) {
    const uint64_t v = version_.load(std::memory_order_relaxed);
    version_.store(v + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    publishedApplied_.store(appliedSeq_, std::memory_order_relaxed);
    publishedFrames_.store(framesMixed_, std::memory_order_relaxed);
    publishedStamp_.store(timestampSeconds, std::memory_order_relaxed);
    for (int i = 0; i < kMaxSources; ++i) {
        const Voice& voice = voices_[i];
        PublishedSlot& p = publishedSlots_[i];
        p.start.store(starts[i], std::memory_order_relaxed);
        p.end.store(voice.position, std::memory_order_relaxed);
        p.step.store(voice.pitch * voice.rateRatio, std::memory_order_relaxed);
        p.playing.store(voice.playing, std::memory_order_relaxed);
    }
    version_.store(v + 2, std::memory_order_release);
}
