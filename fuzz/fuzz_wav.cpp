// libFuzzer target for the WAV reader: any file is either refused or read into a clip at the
// mixer's rate (ASan and UBSan watch every read of the file and every sample written).
// Built and run by tests/extra/fuzz.sh.
#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavClip.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string& path = fuzz::WriteInput(data, size, ".wav");
    // The rate picks the resampler's way: the same, up or down.
    const int rates[] = {44100, 48000, 22050};
    const int rate = rates[size % 3];
    if (const auto clip = WavClip::Load(path, rate)) {
        fuzz::Check(clip->SampleRate() == rate && clip->Length() >= 0.0);
    }
    return 0;
}
