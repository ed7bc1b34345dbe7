#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Workers.h"

class AudioClip;

// Decodes an MP3 file from a local path into an AudioClip at the mixer's sample rate (libmpg123,
// gapless, so the clip's length is the encoded song's exact length). The music player streams
// each song it loads; the music import and the benchmarks decode whole songs.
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

    // Whether a file holds a song that will play: its first `firstFrames` frames decode and, when
    // its info tag gives its length, its last frames are there too (a file cut short, as by a
    // broken download, has none there). Cheap: only those frames are decoded, the rest skipped.
    // The error line Load would log, or "" for a good file. Any thread; touches nothing but the file.
    static std::string Check(const std::string& path, int64_t firstFrames = 4 * 1152);

    // ---- Streaming: the song plays while the rest of it decodes ----
    class Stream;
    struct Started {
        // Whole, or streamed with its first frames written (see AudioClip); empty on failure.
        std::shared_ptr<const AudioClip> clip;
        std::string error;
        // What writes the rest of a streamed clip; empty when the clip is already whole.
        std::shared_ptr<Stream> rest;
    };
    // Frames decoded before a streamed clip is handed over: about a second, a few hundredths of
    // the whole song's decode.
    static constexpr int64_t kFirstFrames = 48000;
    // Opens the file and decodes its first `firstFrames` frames (at the file's rate). A stream
    // whose info tag gives its exact length is handed over streamed; one without (whose length is
    // known only at its end) is decoded whole first, as are songs shorter than `firstFrames`.
    // Any thread; touches nothing but the file. Errors as Decode's.
    static Started Start(const std::string& path, int sampleRate, std::string name = {},
                         int64_t firstFrames = kFirstFrames, const std::atomic<bool>* stop = nullptr);
    // Start, then the rest, each as a job on the workers; the second job's result is the error
    // line of a stream that broke off (empty when it is whole). Dropping a job stops it; a stream
    // stopped early is cut where it got to.
    static Workers::Job<Started> StartLater(Workers& workers, std::string path, int sampleRate, std::string name = {});
    static Workers::Job<std::string> FinishLater(Workers& workers, std::shared_ptr<Stream> rest);
    // Stream::Fill as a job on the workers (the stream is not touched meanwhile); false when the
    // stream broke off.
    static Workers::Job<bool> FillLater(Workers& workers, std::shared_ptr<Stream> stream, int64_t play, int64_t ahead,
                                        int64_t behind);
};

// The rest of a streamed decode: writes the clip front to back, publishing as it goes. Used by one
// thread at a time. Dropped before the end, it cuts the clip where it got to.
class Mp3Clip::Stream {
public:
    struct Decoder;
    Stream(std::unique_ptr<Decoder> decoder, std::shared_ptr<AudioClip> clip);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Decodes about `frames` more frames of the file; false once the stream has ended, whole or
    // broken off (then with its error).
    bool Step(int64_t frames);

    // ---- A window of the song instead of all of it (the music player) ----
    // Keeps the frames from `play` - `behind` to `play` + `ahead` decoded, where `play` is where
    // the clip plays now: gives back what lies further behind and, when
    // `play` is outside what is decoded (a seek, a loop), decodes again from there. The file stays
    // open for that after its end. The first call also checks the whole file's frames against its
    // tag, so that a file cut short fails now rather than when its end is reached. False once the
    // stream has broken off (with its Error()).
    bool Fill(int64_t play, int64_t ahead, int64_t behind);
    // Whether Fill has anything to do for `play` (decode ahead, again, or check the file).
    bool Wants(int64_t play, int64_t ahead) const;
    // Steps to the end; gives up (cutting the clip) once `stop` is raised. The error, if any.
    std::string Run(const std::atomic<bool>* stop = nullptr);
    bool Ended() const { return ended_; }
    const std::string& Error() const { return error_; }
    // Frames of the file decoded so far (at its own rate).
    int64_t Decoded() const;

private:
    void End(std::string error);
    void Seek(int64_t frame);

    std::unique_ptr<Decoder> decoder_;
    std::shared_ptr<AudioClip> clip_;
    bool ended_ = false;
    bool windowed_ = false;
    bool checked_ = false;
    std::string error_;
    size_t decoded_ = 0;
};
