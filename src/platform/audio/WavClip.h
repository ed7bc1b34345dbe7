#pragma once
#include <memory>
#include <string>

class AudioClip;

// Reads a RIFF/WAVE file (8, 16, 24 or 32-bit integer PCM, or 32-bit float; mono or stereo) into an
// AudioClip at the mixer's sample rate, in 16 bits as clips hold them. The effects mixer loads its
// sound clips with it.
class WavClip {
public:
    // A missing, damaged or unsupported file gives an empty pointer and one error line in the debug log.
    static std::shared_ptr<const AudioClip> Load(const std::string& path, int sampleRate);
};
