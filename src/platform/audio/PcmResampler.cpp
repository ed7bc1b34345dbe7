#include "platform/audio/PcmResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Rounded to the nearest 16-bit value, clipped at full scale (a cubic can overshoot it). Rounded
// and clipped as integers, without branches: the sign of music is as good as random, a branch on
// it would be mispredicted at every other sample. (The overshoot stays far inside int's range.)
int16_t ToSample(float value) {
    const int rounded = static_cast<int>(value + 32768.5f) - 32768;
    return static_cast<int16_t>(std::clamp(rounded, -32768, 32767));
}

// Four lanes of float, as every compiler of the game's targets (GCC, Clang; SSE, NEON) vectorises them.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

// The same curve as Cubic for both channels at once: the four points' weights at t (one polynomial
// per lane), applied to the two channels' four points; `p` holds them interleaved, left first.
void CubicStereo(const float* p, float t, int16_t* out) {
    constexpr Float4 kA = {-0.5f, 1.5f, -1.5f, 0.5f};
    constexpr Float4 kB = {1.0f, -2.5f, 2.0f, -0.5f};
    constexpr Float4 kC = {-0.5f, 0.0f, 0.5f, 0.0f};
    constexpr Float4 kD = {0.0f, 1.0f, 0.0f, 0.0f};
    const Float4 w = ((kA * t + kB) * t + kC) * t + kD;
    Float4 first, second;
    std::memcpy(&first, p, sizeof first);       // L0 R0 L1 R1
    std::memcpy(&second, p + 4, sizeof second); // L2 R2 L3 R3
    const Float4 sum =
        first * __builtin_shufflevector(w, w, 0, 0, 1, 1) + second * __builtin_shufflevector(w, w, 2, 2, 3, 3);
    // Lanes 0 and 1: left and right, rounded and clipped as ToSample does, without a branch.
    Float4 v = sum + __builtin_shufflevector(sum, sum, 2, 3, 0, 1) + 32768.5f;
    v = v < 0.0f ? Float4{} : v;
    v = v > 65535.0f ? Float4{} + 65535.0f : v;
    const Int4 rounded = __builtin_convertvector(v, Int4);
    out[0] = static_cast<int16_t>(rounded[0] - 32768);
    out[1] = static_cast<int16_t>(rounded[1] - 32768);
}

float Cubic(float p0, float p1, float p2, float p3, float t) {
    const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
    const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const float d = -0.5f * p0 + 0.5f * p2;
    return ((a * t + b) * t + d) * t + p1;
}

} // namespace

int64_t PcmResampler::OutputFrames(int64_t inFrames, int fromRate, int toRate) {
    return static_cast<int64_t>(std::llround(static_cast<double>(inFrames) * (static_cast<double>(toRate) / fromRate)));
}

PcmResampler::Stream::Stream(int fromRate, int toRate, PcmBuffer& out)
    : fromRate_(fromRate), toRate_(toRate), grow_(&out) {}

PcmResampler::Stream::Stream(int fromRate, int toRate, std::span<int16_t> out)
    : fromRate_(fromRate), toRate_(toRate), fixed_(out) {}

int64_t PcmResampler::Stream::InputFrameOf(int64_t outFrame) const { return outFrame * fromRate_ / toRate_; }

void PcmResampler::Stream::Emit(int16_t left, int16_t right) {
    if (grow_) {
        grow_->push_back(left);
        grow_->push_back(right);
    } else if (written_ + 2 <= fixed_.size()) {
        fixed_[written_] = left;
        fixed_[written_ + 1] = right;
        written_ += 2;
    }
}

void PcmResampler::Stream::Feed(std::span<const int16_t> stereo) {
    // Turned into float once per input sample, not once per use (each is read by four outputs).
    window_.insert(window_.end(), stereo.begin(), stereo.begin() + static_cast<std::ptrdiff_t>(stereo.size() & ~size_t(1)));
    inFrames_ += static_cast<int64_t>(stereo.size() / 2);
    Produce(false);
    if (inFrames_ == 0) return;
    // Keep from the first frame the next output still reads (and always the last one, which the
    // end may stand in for missing neighbours).
    const int64_t needed = InputFrameOf(next_) - 1;
    const int64_t keepFrom = std::clamp<int64_t>(needed, windowStart_, std::max(windowStart_, inFrames_ - 1));
    window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>((keepFrom - windowStart_) * 2));
    windowStart_ = keepFrom;
}

void PcmResampler::Stream::Finish() { Produce(true); }

// Before the end a frame past what was fed is not known yet; at the end the last frame stands for
// the missing neighbours, as the first does before the start.
int64_t PcmResampler::Stream::InputFrame(int64_t frame, bool atEnd) const {
    frame = std::max<int64_t>(frame, 0);
    return atEnd ? std::min(frame, inFrames_ - 1) : frame;
}

int64_t PcmResampler::Stream::Room(int64_t frames) {
    if (grow_) {
        const size_t at = grow_->size();
        grow_->resize(at + static_cast<size_t>(frames) * 2);
        out_ = grow_->data() + at;
        return frames;
    }
    out_ = fixed_.data() + written_;
    return std::min<int64_t>(frames, static_cast<int64_t>((fixed_.size() - written_) / 2));
}

void PcmResampler::Stream::Produce(bool atEnd) {
    if (inFrames_ == 0) return;
    const int64_t outFrames = atEnd ? OutputFrames(inFrames_, fromRate_, toRate_) : INT64_MAX;
    const float* in = window_.data();
    const int64_t base = windowStart_;
    const int64_t from = fromRate_, to = toRate_;
    const float perStep = 1.0f / static_cast<float>(to);
    // Output frame n stands at input frame n * from / to, exactly: its whole part and remainder.
    // The first frames, before input frame 1, and the last, past the third last, reach over an edge.
    auto edge = [&] {
        const int64_t i1 = InputFrameOf(next_);
        if (!atEnd && i1 + 2 >= inFrames_) return false;
        const float t = static_cast<float>(next_ * from - i1 * to) * perStep;
        const int64_t f0 = InputFrame(i1 - 1, atEnd) - base, f1 = InputFrame(i1, atEnd) - base;
        const int64_t f2 = InputFrame(i1 + 1, atEnd) - base, f3 = InputFrame(i1 + 2, atEnd) - base;
        int16_t sample[2];
        for (int c = 0; c < 2; ++c)
            sample[c] = ToSample(Cubic(in[f0 * 2 + c], in[f1 * 2 + c], in[f2 * 2 + c], in[f3 * 2 + c], t));
        Emit(sample[0], sample[1]);
        ++next_;
        return true;
    };
    while (next_ < outFrames && InputFrameOf(next_) < 1)
        if (!edge()) return;
    // The frames whose four neighbours are all there (nearly every frame of a song) go through one
    // tight loop that steps the position on in integers, with no edge cases and no per-frame checks.
    if (next_ < outFrames) {
        // The first n whose i1 + 2 reaches the last frame fed: n * from >= (inFrames_ - 2) * to.
        const int64_t stop = std::min(outFrames, ((inFrames_ - 2) * to + from - 1) / from);
        if (stop > next_) {
            const int64_t room = Room(stop - next_);
            int16_t* out = out_;
            int64_t i1 = InputFrameOf(next_);
            int64_t rest = next_ * from - i1 * to;
            for (int64_t n = 0; n < room; ++n) {
                CubicStereo(in + (i1 - 1 - base) * 2, static_cast<float>(rest) * perStep, out);
                out += 2;
                rest += from;
                while (rest >= to) {
                    rest -= to;
                    ++i1;
                }
            }
            if (!grow_) written_ += static_cast<size_t>(room) * 2;
            // A full fixed buffer drops the rest, as Emit does.
            next_ = stop;
        }
    }
    while (next_ < outFrames && edge()) {
    }
}

PcmBuffer PcmResampler::Resample(PcmBuffer stereo, int fromRate, int toRate) {
    if (fromRate == toRate || fromRate <= 0 || toRate <= 0 || stereo.size() < 2) return stereo;
    PcmBuffer out;
    out.reserve(static_cast<size_t>(OutputFrames(static_cast<int64_t>(stereo.size() / 2), fromRate, toRate)) * 2);
    Stream stream(fromRate, toRate, out);
    stream.Feed(stereo);
    stream.Finish();
    return out;
}
