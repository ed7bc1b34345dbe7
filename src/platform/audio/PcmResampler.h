#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/PcmBuffer.h"

// Converts decoded interleaved stereo PCM from a file's sample rate to the mixer's, once, at load
// time (Mp3Clip, WavClip), so that mixing never resamples for rate, only for pitch. Cubic
// (Catmull-Rom) interpolation, rounded and clipped back to 16 bits; the output keeps the input's
// duration: round(frames * toRate / fromRate) frames.
class PcmResampler {
public:
    // The whole input at once. Equal rates return the input unchanged.
    static PcmBuffer Resample(PcmBuffer stereo, int fromRate, int toRate);
    // The output's length for inFrames input frames: what Resample and a finished Stream give.
    static int64_t OutputFrames(int64_t inFrames, int fromRate, int toRate);

    // The same, fed a piece at a time as a decoder makes them, so that only the output is ever
    // held whole (the input never is): Feed each piece in order, then Finish. Gives exactly what
    // Resample gives for the whole input.
    class Stream {
    public:
        // Appends to `out`.
        Stream(int fromRate, int toRate, PcmBuffer& out);
        // Writes into `out` from its start, never past its end (what would go further is
        // dropped): for a buffer that must not move while another thread reads what is written.
        Stream(int fromRate, int toRate, std::span<int16_t> out);
        void Feed(std::span<const int16_t> stereo);
        void Finish();
        // Output frames made so far.
        int64_t Produced() const { return next_; }

    private:
        void Produce(bool atEnd);
        void Emit(int16_t left, int16_t right);
        // Room for up to `frames` more output frames at out_; how many fit.
        int64_t Room(int64_t frames);
        int64_t InputFrame(int64_t frame, bool atEnd) const;
        // The input frame at or before which output frame `outFrame` stands.
        int64_t InputFrameOf(int64_t outFrame) const;

        int fromRate_;
        int toRate_;
        PcmBuffer* grow_ = nullptr;
        std::span<int16_t> fixed_;
        size_t written_ = 0;      // samples written into fixed_
        int16_t* out_ = nullptr;  // where Room's frames go
        std::vector<float> window_;  // the input frames still needed, from windowStart_ on
        int64_t windowStart_ = 0;
        int64_t inFrames_ = 0;    // input frames fed so far
        int64_t next_ = 0;        // the next output frame
    };
};
