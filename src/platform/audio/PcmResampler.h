#pragma once
#include "platform/audio/PcmBuffer.h"

// Converts decoded interleaved stereo PCM from a file's sample rate to the mixer's, once, at load
// time (Mp3Clip, WavClip), so that mixing never resamples for rate, only for pitch.
class PcmResampler {
public:
    // Cubic (Catmull-Rom) interpolation, rounded and clipped back to 16 bits; the output keeps the
    // input's duration: round(frames * toRate / fromRate) frames. Equal rates return the input unchanged.
    static PcmBuffer Resample(PcmBuffer stereo, int fromRate, int toRate);
};
