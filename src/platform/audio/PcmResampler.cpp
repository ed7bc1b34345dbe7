#include "platform/audio/PcmResampler.h"

#include <cmath>
#include <cstdint>

PcmBuffer PcmResampler::Resample(PcmBuffer stereo, int fromRate, int toRate) {
    if (fromRate == toRate || fromRate <= 0 || toRate <= 0 || stereo.empty()) return stereo;
    const int64_t inFrames = static_cast<int64_t>(stereo.size() / 2);
    const int64_t outFrames = static_cast<int64_t>(std::llround(static_cast<double>(inFrames) * toRate / fromRate));
    PcmBuffer out(static_cast<size_t>(outFrames) * 2);
    const double step = static_cast<double>(fromRate) / toRate;
    auto at = [&](int64_t frame, int channel) {
        if (frame < 0) frame = 0;
        if (frame >= inFrames) frame = inFrames - 1;
        return stereo[static_cast<size_t>(frame) * 2 + channel];
    };
    for (int64_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const int64_t i1 = static_cast<int64_t>(pos);
        const float t = static_cast<float>(pos - static_cast<double>(i1));
        for (int c = 0; c < 2; ++c) {
            const float p0 = at(i1 - 1, c), p1 = at(i1, c), p2 = at(i1 + 1, c), p3 = at(i1 + 2, c);
            const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
            const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
            const float d = -0.5f * p0 + 0.5f * p2;
            out[static_cast<size_t>(i) * 2 + c] = ((a * t + b) * t + d) * t + p1;
        }
    }
    return out;
}
