#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/engine/Debug.h"

#include <cstdint>
#include <memory>
#include <string>
#include "platform/audio/PcmBuffer.h"

// Clips made in code for the audio tests, and a catcher for the debug log's error lines.
namespace audiotest {

constexpr int kRate = 44100;

// Each frame holds its own index as its value (exact in float up to 16 million), so a mixed sample
// tells which frame of the clip was playing.
inline std::shared_ptr<const AudioClip> RampClip(double seconds, int rate = kRate) {
    const auto frames = static_cast<int64_t>(seconds * rate);
    PcmBuffer pcm(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) pcm[i * 2] = pcm[i * 2 + 1] = static_cast<float>(i);
    return std::make_shared<const AudioClip>("ramp", rate, std::move(pcm));
}

inline std::shared_ptr<const AudioClip> ConstantClip(float value, int64_t frames, const std::string& name = "dc",
                                                     int rate = kRate) {
    return std::make_shared<const AudioClip>(name, rate, PcmBuffer(static_cast<size_t>(frames) * 2, value));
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
