#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "platform/engine/Workers.h"

class AudioClip;

// Decodes an MP3 file from a local path into an AudioClip at the mixer's sample rate (libmpg123,
// gapless, so the clip's length is the encoded song's exact length). The music player calls it
// for each song it loads; the benchmark compares it with the mpg123 command.
class Mp3Clip {
public:
    // A missing, empty, damaged or truncated file gives an empty pointer and one error line in the
    // debug log naming the file and the reason; it never throws or crashes. The clip is named
    // `name`, or after the file (without folder and extension) when that is empty.
    static std::shared_ptr<const AudioClip> Load(const std::string& path, int sampleRate, std::string name = {});

    // The clip, or the error line Load would log; for a worker thread, since it touches nothing
    // but the file (not the log). It gives up, with neither, once `stop` is raised.
    struct Result {
        std::shared_ptr<const AudioClip> clip;
        std::string error;
    };
    static Result Decode(const std::string& path, int sampleRate, std::string name = {},
                         const std::atomic<bool>* stop = nullptr);
    // Decode as a job on the workers, so that no frame waits for it; the main thread takes the
    // result once the job is done (and logs its error). Dropping the job stops the decode.
    static Workers::Job<Result> DecodeLater(Workers& workers, std::string path, int sampleRate, std::string name = {});
};
