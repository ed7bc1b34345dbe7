/*
 * Turns a WAV file into a clip: Load reads the whole file into memory, walks its chunks for the
 * format and the samples, converts each frame to 16-bit stereo through SampleAt and hands the
 * result to PcmResampler. Rejections go through Fail, which logs the path and the reason and
 * returns the empty pointer. The encoding is checked before any sample is read, and SampleAt
 * relies on that.
 */
#include "platform/audio/WavClip.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/PcmResampler.h"
#include "platform/engine/Debug.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

std::shared_ptr<const AudioClip> Fail(const std::string& path, const std::string& reason) {
    Debug::LogError("WavClip: cannot load \"" + path + "\": " + reason);
    return nullptr;
}

uint32_t Read32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// One sample as the clip stores it: 16-bit, taken as it is, rounded from the finer encodings.
int16_t SampleAt(const unsigned char* p, uint16_t format, int bits) {
    if (format == kFormatFloat) {
        float value;
        // Copied as bytes, since p need not be aligned for a float.
        std::memcpy(&value, p, sizeof value);
        return AudioClip::FromFloat(value);
    }
    switch (bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768 and 255 becomes 32512.
    case 8: return static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256);
    case 16: return static_cast<int16_t>(Read16(p));
    case 24: {
        // The three bytes go into the top of the word so that the shift back down extends the
        // sign. Adding 128 rounds to nearest; the largest input, 8388607, would round to 32768,
        // hence the min.
        const int32_t v = static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return static_cast<int16_t>(std::min<int32_t>((v + 128) >> 8, 32767));
    }
    default: {
        // Widened to 64 bits so that adding the rounding half cannot overflow near the top of the
        // range.
        const int64_t v = static_cast<int32_t>(Read32(p));
        return static_cast<int16_t>(std::min<int64_t>((v + 32768) >> 16, 32767));
    }
    }
}

} // namespace

std::shared_ptr<const AudioClip> WavClip::Load(const std::string& path, int sampleRate) {
    if (sampleRate <= 0) return Fail(path, "no sample rate to decode to");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "file not found or unreadable");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(path, "not a RIFF/WAVE file");

    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const size_t size = Read32(chunk + 4);
        const size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return Fail(path, "damaged format chunk");
            format = Read16(chunk + 8);
            channels = Read16(chunk + 10);
            rate = Read32(chunk + 12);
            bits = Read16(chunk + 22);
            // The extensible header keeps the real format code in the first two bytes of its
            // sub-format field, 24 bytes into the chunk body; a size of at least 26 means they are
            // there.
            if (format == kFormatExtensible && size >= 26) format = Read16(chunk + 32);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (size > available) return Fail(path, "truncated: data chunk runs past the end of the file");
            data = chunk + 8;
            dataSize = size;
            // The walk stops at the samples, so the format chunk has to come before them.
            break;
        }
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat) return Fail(path, "no format chunk");
    if (!data) return Fail(path, "no data chunk");
    const bool supported = (format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                           (format == kFormatFloat && bits == 32);
    if (!supported) return Fail(path, "unsupported encoding (format " + std::to_string(format) + ", " +
                                          std::to_string(bits) + " bits)");
    if (channels < 1 || channels > 8 || rate == 0 || rate > 384000) return Fail(path, "implausible channel count or rate");

    const size_t frameBytes = size_t(channels) * (bits / 8);
    // Trailing bytes short of a whole frame are dropped: 10 bytes of 16-bit stereo give 2 frames.
    const size_t frames = dataSize / frameBytes;
    if (frames == 0) return Fail(path, "no samples");
    PcmBuffer stereo(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const unsigned char* frame = data + i * frameBytes;
        const int16_t left = SampleAt(frame, format, bits);
        // Mono goes to both sides; channels past the second are skipped.
        const int16_t right = channels > 1 ? SampleAt(frame + bits / 8, format, bits) : left;
        stereo[i * 2] = left;
        stereo[i * 2 + 1] = right;
    }
    stereo = PcmResampler::Resample(std::move(stereo), static_cast<int>(rate), sampleRate);
    return std::make_shared<const AudioClip>(std::filesystem::path(path).stem().string(), sampleRate, std::move(stereo));
}
