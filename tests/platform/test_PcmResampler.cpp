#include "platform/audio/PcmResampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <string>

namespace {

// Noise with a tone in it, so every sample differs from its neighbours.
PcmBuffer Music(int frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-6000, 6000);
    PcmBuffer out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const int tone = static_cast<int>(20000.0 * std::sin(i * 0.07));
        out[static_cast<size_t>(i) * 2] = static_cast<int16_t>(std::clamp(tone + noise(random), -32768, 32767));
        out[static_cast<size_t>(i) * 2 + 1] = static_cast<int16_t>(std::clamp(-tone + noise(random), -32768, 32767));
    }
    return out;
}

// The resampling as plainly written: Catmull-Rom between the four frames around each output
// frame, the missing neighbours at the ends held at the first and last frame.
PcmBuffer Reference(const PcmBuffer& in, int from, int to) {
    const int64_t inFrames = static_cast<int64_t>(in.size() / 2);
    const int64_t outFrames = std::llround(static_cast<double>(inFrames) * to / from);
    PcmBuffer out(static_cast<size_t>(outFrames) * 2);
    const double step = static_cast<double>(from) / to;
    auto at = [&](int64_t frame, int c) -> float {
        return in[static_cast<size_t>(std::clamp<int64_t>(frame, 0, inFrames - 1) * 2 + c)];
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
            const float v = ((a * t + b) * t + d) * t + p1;
            // Rounded half up through float, as the clip's samples are.
            out[static_cast<size_t>(i * 2 + c)] =
                static_cast<int16_t>(std::clamp(static_cast<int>(v + 32768.5f) - 32768, -32768, 32767));
        }
    }
    return out;
}

// Fed piece by piece, as a decoder hands them over (pieces of any size, down to nothing or one
// frame), the stream gives exactly what resampling the whole song at once gives, which is the
// plain resampling to within rounding.
TEST(PcmResampler, AStreamFedInPiecesGivesExactlyTheWholeResampling) {
    struct Case {
        int from, to, frames;
    };
    const Case cases[] = {{44100, 48000, 5000}, {48000, 44100, 5000}, {22050, 48000, 3001},
                          {96000, 44100, 4000}, {8000, 48000, 1},     {48000, 8000, 7}};
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + ", " + std::to_string(c.frames) + " frames");
        const PcmBuffer input = Music(c.frames, static_cast<unsigned>(c.frames));
        const PcmBuffer whole = PcmResampler::Resample(input, c.from, c.to);
        const PcmBuffer reference = Reference(input, c.from, c.to);
        ASSERT_EQ(whole.size(), reference.size());
        // The same curve, evaluated in another order: at most one step of 16 bits apart.
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), reference.begin(),
                               [](int16_t a, int16_t b) { return std::abs(a - b) <= 1; }));
        for (int maxPiece : {1, 3, 64, 1000, 100000}) {
            SCOPED_TRACE("pieces up to " + std::to_string(maxPiece) + " frames");
            PcmBuffer streamed;
            PcmResampler::Stream stream(c.from, c.to, streamed);
            std::uniform_int_distribution<int> size(0, maxPiece);
            for (size_t at = 0; at < input.size();) {
                const size_t piece = std::min(input.size() - at, static_cast<size_t>(size(random)) * 2);
                stream.Feed(std::span<const int16_t>(input.data() + at, piece));
                at += piece;
            }
            stream.Finish();
            ASSERT_EQ(streamed.size(), whole.size());
            EXPECT_TRUE(std::equal(streamed.begin(), streamed.end(), whole.begin()));
        }
    }
}

} // namespace
