// libFuzzer target for the WAV reader: any file is either refused or read into a clip at the
// mixer's rate (ASan and UBSan watch every read of the file and every sample written).
// Built and run by tests/extra/fuzz.sh.
#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavClip.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/songroad_fuzz_wav_" + std::to_string(::getpid()) + ".wav";
    static const bool cleaned = [] { return std::atexit([] { std::remove(path.c_str()); }) == 0; }();
    (void)cleaned;
    fuzz::QuietLog();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    fuzz::Check(file != nullptr);
    fuzz::Check(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
    // The rate picks the resampler's way: the same, up or down.
    const int rates[] = {44100, 48000, 22050};
    const int rate = rates[size % 3];
    if (const auto clip = WavClip::Load(path, rate)) {
        fuzz::Check(clip->SampleRate() == rate && clip->Length() >= 0.0);
    }
    return 0;
}
