#pragma once
#include <cstdint>
#include <span>

#include "platform/audio/PcmBuffer.h"

// Converts decoded interleaved stereo PCM from a file's sample rate to the mixer's, once, at load
// time (Mp3Clip, WavClip), so that mixing never resamples for rate, only for pitch. Cubic
// (Catmull-Rom) interpolation, rounded and clipped back to 16 bits; the output keeps the input's
// duration: round(frames * toRate / fromRate) frames.
class PcmResampler {
public:
    // The whole input at once. Equal rates return the input unchanged.
    static PcmBuffer Resample(PcmBuffer stereo, int fromRate, int toRate);

    // The same, fed a piece at a time as a decoder makes them, so that only the output is ever
    // held whole (the input never is): Feed each piece in order, then Finish. Gives exactly what
    // Resample gives for the whole input.
    class Stream {
    public:
        Stream(int fromRate, int toRate, PcmBuffer& out);
        void Feed(std::span<const int16_t> stereo);
        void Finish();

    private:
        void Produce(bool atEnd);
        int64_t InputFrame(int64_t frame, bool atEnd) const;

        double step_;
        double ratio_;
        PcmBuffer& out_;
        PcmBuffer window_;        // the input frames still needed, from windowStart_ on
        int64_t windowStart_ = 0;
        int64_t inFrames_ = 0;    // input frames fed so far
        int64_t next_ = 0;        // the next output frame
    };
};
