#include "platform/audio/PcmResampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

PcmBuffer PcmResampler::Resample(PcmBuffer stereo, int fromRate, int toRate) {
    if (fromRate == toRate || fromRate <= 0 || toRate <= 0 || stereo.size() < 2) return stereo;
    const int64_t inFrames = static_cast<int64_t>(stereo.size() / 2);
    const int64_t outFrames = static_cast<int64_t>(std::llround(static_cast<double>(inFrames) * toRate / fromRate));
    PcmBuffer out(static_cast<size_t>(outFrames) * 2);
    const double step = static_cast<double>(fromRate) / toRate;
    const int16_t* in = stereo.data();
    int16_t* o = out.data();
    for (int64_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const int64_t i1 = static_cast<int64_t>(pos);
        const float t = static_cast<float>(pos - static_cast<double>(i1));
        if (i1 >= 1 && i1 + 2 < inFrames) {
            const int16_t* p = in + (i1 - 1) * 2;
            o[i * 2] = ToSample(Cubic(p[0], p[2], p[4], p[6], t));
            o[i * 2 + 1] = ToSample(Cubic(p[1], p[3], p[5], p[7], t));
            continue;
        }
        // At the ends the missing neighbours are held at the first and last frame.
        const int64_t f0 = std::max<int64_t>(i1 - 1, 0), f1 = std::min(i1, inFrames - 1);
        const int64_t f2 = std::min(i1 + 1, inFrames - 1), f3 = std::min(i1 + 2, inFrames - 1);
        for (int c = 0; c < 2; ++c)
            o[i * 2 + c] = ToSample(Cubic(in[f0 * 2 + c], in[f1 * 2 + c], in[f2 * 2 + c], in[f3 * 2 + c], t));
    }
    return out;
}
