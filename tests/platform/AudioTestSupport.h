#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/engine/Debug.h"

#include "platform/audio/PcmBuffer.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Clips made in code for the audio tests, and a catcher for the debug log's error lines.
namespace audiotest {

constexpr int kRate = 44100;

// Each frame holds its own index as its 16-bit value (counting on past 32767 into the negatives and
// round again every 65536 frames), so a mixed sample tells which frame of the clip was playing.
inline int16_t RampValue(int64_t frame) { return static_cast<int16_t>(static_cast<uint16_t>(frame & 0xFFFF)); }
// The mixer's output at unity gain for the ramp at `frame`, fractional frames interpolated (within
// one stretch of 32768 frames that climbs without wrapping).
inline float RampSample(double frame) {
    const auto whole = static_cast<int64_t>(std::floor(frame));
    const float a = RampValue(whole);
    return (a + static_cast<float>(frame - static_cast<double>(whole))) * AudioClip::kSampleToFloat;
}

inline std::shared_ptr<const AudioClip> RampClip(double seconds, int rate = kRate) {
    const auto frames = static_cast<int64_t>(seconds * rate);
    PcmBuffer pcm(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) pcm[i * 2] = pcm[i * 2 + 1] = RampValue(i);
    return std::make_shared<const AudioClip>("ramp", rate, std::move(pcm));
}

// What a clip made of `value` holds, as a clip keeps 16 bits: 0.5 and 0.25 stay exact, 0.1 does not.
inline float Stored(float value) { return AudioClip::ToFloat(AudioClip::FromFloat(value)); }

inline std::shared_ptr<const AudioClip> ConstantClip(float value, int64_t frames, const std::string& name = "dc",
                                                     int rate = kRate) {
    return std::make_shared<const AudioClip>(name, rate,
                                             PcmBuffer(static_cast<size_t>(frames) * 2, AudioClip::FromFloat(value)));
}

class ErrorLog {
public:
    ErrorLog() {
        Debug::SetEchoToStderr(false);
        Debug::SetListener(&ErrorLog::Capture, this);
    }
    ~ErrorLog() {
        Debug::SetListener(nullptr, nullptr);
        Debug::SetEchoToStderr(true);
    }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    const std::vector<std::string>& Errors() const { return errors_; }

private:
    static void Capture(Debug::Level level, std::string_view message, void* user) {
        if (level == Debug::Level::Error) static_cast<ErrorLog*>(user)->errors_.emplace_back(message);
    }
    std::vector<std::string> errors_;
};

} // namespace audiotest
