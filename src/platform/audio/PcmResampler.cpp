#include "platform/audio/PcmResampler.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounded to the nearest 16-bit value, clipped at full scale (a cubic can overshoot it). Rounded
// and clipped as integers, without branches: the sign of music is as good as random, a branch on
// it would be mispredicted at every other sample. (The overshoot stays far inside int's range.)
int16_t ToSample(float value) {
    const int rounded = static_cast<int>(value + 32768.5f) - 32768;
    return static_cast<int16_t>(std::clamp(rounded, -32768, 32767));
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
    : step_(static_cast<double>(fromRate) / toRate), fromRate_(fromRate), toRate_(toRate), grow_(&out) {}

PcmResampler::Stream::Stream(int fromRate, int toRate, std::span<int16_t> out)
    : step_(static_cast<double>(fromRate) / toRate), fromRate_(fromRate), toRate_(toRate), fixed_(out) {}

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
    window_.insert(window_.end(), stereo.begin(), stereo.begin() + static_cast<std::ptrdiff_t>(stereo.size() & ~size_t(1)));
    inFrames_ += static_cast<int64_t>(stereo.size() / 2);
    Produce(false);
    if (inFrames_ == 0) return;
    // Keep from the first frame the next output still reads (and always the last one, which the
    // end may stand in for missing neighbours).
    const int64_t needed = static_cast<int64_t>(static_cast<double>(next_) * step_) - 1;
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

void PcmResampler::Stream::Produce(bool atEnd) {
    if (inFrames_ == 0) return;
    const int64_t outFrames = atEnd ? OutputFrames(inFrames_, fromRate_, toRate_) : INT64_MAX;
    const int16_t* in = window_.data();
    const int64_t base = windowStart_;
    for (; next_ < outFrames; ++next_) {
        const double pos = static_cast<double>(next_) * step_;
        const int64_t i1 = static_cast<int64_t>(pos);
        if (!atEnd && i1 + 2 >= inFrames_) break;
        const float t = static_cast<float>(pos - static_cast<double>(i1));
        if (i1 >= 1 && i1 + 2 < inFrames_) {
            const int16_t* p = in + (i1 - 1 - base) * 2;
            Emit(ToSample(Cubic(p[0], p[2], p[4], p[6], t)), ToSample(Cubic(p[1], p[3], p[5], p[7], t)));
            continue;
        }
        const int64_t f0 = InputFrame(i1 - 1, atEnd) - base, f1 = InputFrame(i1, atEnd) - base;
        const int64_t f2 = InputFrame(i1 + 1, atEnd) - base, f3 = InputFrame(i1 + 2, atEnd) - base;
        int16_t sample[2];
        for (int c = 0; c < 2; ++c)
            sample[c] = ToSample(Cubic(in[f0 * 2 + c], in[f1 * 2 + c], in[f2 * 2 + c], in[f3 * 2 + c], t));
        Emit(sample[0], sample[1]);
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
