// libFuzzer target for MP3 decoding: any file is refused with a reason or decoded into a clip, by
// the downloader's quick check (first frames, and the last ones where the tag says the stream
// ends), by the whole decode and by the streamed decode, each with its cut-off check; ASan and
// UBSan watch every read of the file and every sample written. Built and run by tests/extra/fuzz.sh.
#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mp3Clip.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string& path = fuzz::WriteInput(data, size, ".mp3");

    const std::string problem = Mp3Clip::Check(path);
    fuzz::Check(size > 0 || !problem.empty());
    // The rate picks the resampler's way: the same as most songs, or up.
    const int rate = size % 2 ? 44100 : 48000;
    const Mp3Clip::Result whole = Mp3Clip::Decode(path, rate);
    fuzz::Check((whole.clip != nullptr) != !whole.error.empty());
    if (whole.clip) fuzz::Check(whole.clip->SampleRate() == rate && whole.clip->Frames() > 0);

    Mp3Clip::Started started = Mp3Clip::Start(path, rate, {}, 1152);
    fuzz::Check((started.clip != nullptr) != !started.error.empty());
    if (started.rest) {
        started.rest->Run();
        fuzz::Check(started.rest->Ended());
    }
    return 0;
}
