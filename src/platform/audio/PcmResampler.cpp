#include "platform/audio/PcmResampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

int16_t ToSample(float value) {
    return static_cast<int16_t>(std::clamp(std::lrint(value), -32768L, 32767L));
}

} // namespace

PcmBuffer PcmResampler::Resample(PcmBuffer stereo, int fromRate, int toRate) {
    if (fromRate == toRate || fromRate <= 0 || toRate <= 0 || stereo.size() < 2) return stereo;
    const int64_t inFrames = static_cast<int64_t>(stereo.size() / 2);
    const int64_t outFrames = static_cast<int64_t>(std::llround(static_cast<double>(inFrames) * toRate / fromRate));
    PcmBuffer out(static_cast<size_t>(outFrames) * 2);
    const double step = static_cast<double>(fromRate) / toRate;
    const int16_t* in = stereo.data();
    for (int64_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const int64_t i1 = static_cast<int64_t>(pos);
        const float t = static_cast<float>(pos - static_cast<double>(i1));
        // The four neighbours, held at the first and last frame at the ends.
        const int64_t f0 = std::max<int64_t>(i1 - 1, 0), f1 = std::min(i1, inFrames - 1);
        const int64_t f2 = std::min(i1 + 1, inFrames - 1), f3 = std::min(i1 + 2, inFrames - 1);
        for (int c = 0; c < 2; ++c) {
            const float p0 = in[f0 * 2 + c], p1 = in[f1 * 2 + c], p2 = in[f2 * 2 + c], p3 = in[f3 * 2 + c];
            const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
            const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
            const float d = -0.5f * p0 + 0.5f * p2;
            out[static_cast<size_t>(i) * 2 + c] = ToSample(((a * t + b) * t + d) * t + p1);
        }
    }
    return out;
}
