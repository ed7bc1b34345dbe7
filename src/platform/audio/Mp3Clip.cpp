#include "platform/audio/Mp3Clip.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/PcmResampler.h"
#include "platform/engine/Debug.h"

#include <mpg123.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

namespace {

struct HandleCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

// Files up to this size are read into memory whole before decoding.
constexpr std::uintmax_t kMostBytesInMemory = std::uintmax_t(64) << 20;

// Samples decoded per mpg123_read: 1 MB, about six seconds of a song.
constexpr size_t kPieceSamples = size_t(1) << 19;

// Has the kernel map the pages of `samples` samples from `begin` on another thread, ahead of the
// decoder writing them: one fault per 4 KB page costs the decoder more (a tenth of the decode of a
// song) than mapping them all at once while it works. Only maps fresh zeroed pages, never writes
// the samples, so the decoder never races with it. Nothing (an invalid future) where the kernel
// cannot or the piece is too small to hold a whole page.
std::future<void> MapAhead(int16_t* begin, size_t samples) {
#ifdef MADV_POPULATE_WRITE
    static const auto pageSize = static_cast<uintptr_t>(std::max(sysconf(_SC_PAGESIZE), 1L));
    const auto from = (reinterpret_cast<uintptr_t>(begin) + pageSize - 1) / pageSize * pageSize;
    const auto to = reinterpret_cast<uintptr_t>(begin + samples) / pageSize * pageSize;
    if (to <= from) return {};
    try {
        return std::async(std::launch::async, [from, to] {
            madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        });
    } catch (const std::system_error&) {
        return {};
    }
#else
    (void)begin;
    (void)samples;
    return {};
#endif
}

// The file's bytes, read in one go and handed to the decoder from memory: a song is a few MB,
// and reading it frame by frame would cost two system calls for each of its thousands of frames.
struct FileInMemory {
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
    size_t at = 0;

    static mpg123_ssize_t Read(void* self, void* to, size_t count) {
        auto& file = *static_cast<FileInMemory*>(self);
        const size_t n = std::min(count, file.size - file.at);
        std::memcpy(to, file.bytes.get() + file.at, n);
        file.at += n;
        return static_cast<mpg123_ssize_t>(n);
    }
    static off_t Seek(void* self, off_t offset, int whence) {
        auto& file = *static_cast<FileInMemory*>(self);
        const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(file.at)
                                                                       : static_cast<off_t>(file.size);
        const off_t to = base + offset;
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
        if (to < 0 || to > static_cast<off_t>(file.size)) return -1;
        file.at = static_cast<size_t>(to);
        return to;
    }
};

bool ReadWhole(const std::string& path, FileInMemory& file, size_t size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    file.bytes = std::make_unique_for_overwrite<unsigned char[]>(size);
    in.read(reinterpret_cast<char*>(file.bytes.get()), static_cast<std::streamsize>(size));
    file.size = static_cast<size_t>(in.gcount());
    return file.size == size;
}

using Result = Mp3Clip::Result;

std::string Why(const std::string& path, const std::string& reason) {
    return "Mp3Clip: cannot load \"" + path + "\": " + reason;
}

// Beyond what a clip of `used` samples needs; a buffer sized without the stream's count is cut
// back to the song (a copy, but only then).
void FitToSong(PcmBuffer& pcm) {
    if (pcm.capacity() - pcm.size() > pcm.size() / 8 + 8192) pcm.shrink_to_fit();
}

} // namespace

// An open file and what its stream said about itself.
struct Mp3Clip::Stream::Decoder {
    std::string path;
    FileInMemory file; // outlives the handle that reads from it
    Handle handle;
    long rate = 0;
    int sampleRate = 0;
    long encoderDelay = -1;
    off_t expectedFrames = 0;
    size_t fileFrames = 0; // the stream's own count, or the most a file of this size could hold
    bool resample = false;
    PcmBuffer piece;
    std::optional<PcmResampler::Stream> resampler;
    size_t used = 0; // samples decoded (at the file's rate), counted from the file's start
    int64_t outBase = 0; // the clip frame the resampler's first output goes to
    bool sought = false; // decoding went on from a seek: the count says nothing of the file's length

    // With a LAME/Xing info tag the stream says how many samples it holds (gapless, exact): fewer
    // decoded means the file was cut short (an interrupted download), which must not pass for a
    // shorter song; and the clip can be made at its full length before a sample is decoded.
    bool KnowsLength() const { return encoderDelay >= 0 && expectedFrames > 0; }
    int64_t OutFrames(size_t inFrames) const {
        return resample ? PcmResampler::OutputFrames(static_cast<int64_t>(inFrames), static_cast<int>(rate), sampleRate)
                        : static_cast<int64_t>(inFrames);
    }
    // The error line, empty once the file is open and its format known.
    std::string Open(const std::string& file, int mixerRate);
    std::string Read(int16_t* into, size_t room, int& result);
    // Read, with the `ahead` samples past the piece mapped meanwhile (none for a piece that goes
    // to the resampler).
    std::string ReadPiece(int16_t* into, size_t room, size_t ahead, int& result);
    std::string Ending() const;
    // The error line when the whole file holds fewer samples than its tag says (a scan of its
    // frames, not a decode).
    std::string Check();
};

std::string Mp3Clip::Stream::Decoder::Open(const std::string& filePath, int mixerRate) {
    path = filePath;
    sampleRate = mixerRate;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Why(path, "file not found or unreadable");
    if (size == 0) return Why(path, "file is empty");

    // A song is a few MB; a file far larger (not a song at all, or hours of one) is not copied into
    // memory but read as it decodes, as the decoder would by itself.
    const bool inMemory = size <= kMostBytesInMemory;
    if (inMemory && !ReadWhole(path, file, static_cast<size_t>(size))) return Why(path, "file not found or unreadable");

    int err = MPG123_OK;
    handle.reset(mpg123_new(nullptr, &err));
    if (!handle) return Why(path, std::string("decoder unavailable: ") + mpg123_plain_strerror(err));
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);

    // Always stereo 16-bit at the file's own rate (a mono file comes out on both channels).
    if ((inMemory &&
         mpg123_replace_reader_handle(handle.get(), &FileInMemory::Read, &FileInMemory::Seek, nullptr) != MPG123_OK) ||
        mpg123_format_none(handle.get()) != MPG123_OK ||
        mpg123_format2(handle.get(), 0, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK)
        return Why(path, std::string("decoder unavailable: ") + mpg123_strerror(handle.get()));
    const int opened = inMemory ? mpg123_open_handle(handle.get(), &file) : mpg123_open(handle.get(), path.c_str());
    if (opened != MPG123_OK)
        return Why(path, std::string("no MPEG audio stream found (") + mpg123_strerror(handle.get()) + ")");

    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK)
        return Why(path, std::string("not an MPEG audio stream: ") + mpg123_strerror(handle.get()));
    if (channels != 2 || encoding != MPG123_ENC_SIGNED_16 || rate <= 0) return Why(path, "unexpected decoder output format");

    double unused = 0.0;
    mpg123_getstate(handle.get(), MPG123_ENC_DELAY, &encoderDelay, &unused);
    expectedFrames = mpg123_length(handle.get());
    // A damaged count cannot make the clip larger than any MP3 of this size could fill (8 samples
    // a byte at the lowest bit rate); pages past what is decoded are never touched.
    const size_t mostFrames = static_cast<size_t>(size) * 8;
    fileFrames = expectedFrames > 0 ? std::min(static_cast<size_t>(expectedFrames), mostFrames) : mostFrames;
    resample = rate != sampleRate;
    if (resample) piece.resize(kPieceSamples);
    return {};
}

// One read of at most `room` samples; `result` is libmpg123's. The error line when it failed.
std::string Mp3Clip::Stream::Decoder::Read(int16_t* into, size_t room, int& result) {
    size_t done = 0;
    result = mpg123_read(handle.get(), reinterpret_cast<unsigned char*>(into), room * sizeof(int16_t), &done);
    used += done / sizeof(int16_t);
    if (resample) resampler->Feed(std::span<const int16_t>(into, done / sizeof(int16_t)));
    if (result == MPG123_NEW_FORMAT) {
        long newRate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(handle.get(), &newRate, &channels, &encoding);
        if (newRate != rate) return Why(path, "sample rate changes inside the stream");
        result = MPG123_OK;
    }
    if (result != MPG123_OK && result != MPG123_DONE)
        return Why(path, std::string("decode error: ") + mpg123_strerror(handle.get()));
    return {};
}

std::string Mp3Clip::Stream::Decoder::ReadPiece(int16_t* into, size_t room, size_t ahead, int& result) {
    std::future<void> mapped = MapAhead(into + room, ahead);
    std::string error = Read(into, room, result);
    if (mapped.valid()) mapped.wait();
    return error;
}

// At the stream's end: the error line when it holds no audio or less than its tag says.
std::string Mp3Clip::Stream::Decoder::Ending() const {
    const auto decodedFrames = static_cast<off_t>(used / 2);
    if (decodedFrames == 0) return Why(path, "no audio frames decoded");
    if (KnowsLength() && !sought && decodedFrames < expectedFrames)
        return Why(path, "truncated: " + std::to_string(decodedFrames) + " of " + std::to_string(expectedFrames) +
                             " samples present");
    return {};
}

std::string Mp3Clip::Stream::Decoder::Check() {
    if (!KnowsLength() || mpg123_scan(handle.get()) != MPG123_OK) return {};
    const off_t frames = mpg123_length(handle.get());
    if (frames >= 0 && frames < expectedFrames)
        return Why(path, "truncated: " + std::to_string(frames) + " of " + std::to_string(expectedFrames) +
                             " samples present");
    return {};
}

namespace {

using Decoder = Mp3Clip::Stream::Decoder;

// A stream whose length is known only at its end, decoded whole into a buffer that grows. At
// the mixer's rate the decoder writes straight into it (no zeroing, no copy); at another rate it
// decodes a piece at a time and the resampler writes the clip, so the song is never held twice.
Result DecodeWhole(Decoder& d, std::string name, const std::atomic<bool>* stop) {
    PcmBuffer pcm;
    if (d.resample) {
        pcm.reserve(static_cast<size_t>(d.OutFrames(d.fileFrames)) * 2 + 8);
        d.resampler.emplace(static_cast<int>(d.rate), d.sampleRate, pcm);
    } else {
        pcm.resize(d.fileFrames * 2 + 8192);
    }
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) return {};
        int16_t* into = d.piece.data();
        size_t room = d.piece.size();
        size_t ahead = 0;
        if (!d.resample) {
            if (pcm.size() - d.used < 8192) pcm.resize(pcm.size() + pcm.size() / 2);
            // A piece at a time, the next one's pages mapped meanwhile; done before the buffer may move.
            into = pcm.data() + d.used;
            room = std::min(pcm.size() - d.used, kPieceSamples);
            ahead = std::min(pcm.size() - d.used - room, kPieceSamples);
        }
        int result = MPG123_OK;
        std::string error = d.ReadPiece(into, room, ahead, result);
        if (!error.empty()) return {nullptr, std::move(error)};
        if (result == MPG123_DONE) break;
    }
    d.piece = PcmBuffer();
    if (std::string error = d.Ending(); !error.empty()) return {nullptr, std::move(error)};
    if (d.resample) {
        d.resampler->Finish();
    } else {
        pcm.resize(d.used - d.used % 2);
    }
    FitToSong(pcm);
    return {std::make_shared<const AudioClip>(std::move(name), d.sampleRate, std::move(pcm)), {}};
}

} // namespace

std::string Mp3Clip::Check(const std::string& path, int64_t firstFrames) {
    Decoder d;
    if (std::string error = d.Open(path, 0); !error.empty()) return error;
    d.resample = false;  // judged at the file's own rate
    std::vector<int16_t> buffer(8192);
    int result = MPG123_OK;
    // Reads until `frames` are decoded or the stream ends; a read that brings nothing twice ends it.
    const auto readTo = [&](size_t frames) -> std::string {
        for (int empty = 0; d.used < frames * 2 && result != MPG123_DONE && empty < 2;) {
            const size_t before = d.used;
            if (std::string error = d.Read(buffer.data(), buffer.size(), result); !error.empty()) return error;
            empty = d.used == before ? empty + 1 : 0;
        }
        return {};
    };
    if (std::string error = readTo(static_cast<size_t>(std::max<int64_t>(firstFrames, 1))); !error.empty()) return error;
    if (d.used == 0) return Why(path, "no audio frames decoded");
    if (result == MPG123_DONE) return d.Ending();
    if (!d.KnowsLength()) return {};
    const off_t tail = std::max<off_t>(d.expectedFrames - 4 * 1152, static_cast<off_t>(d.used / 2));
    const off_t at = mpg123_seek(d.handle.get(), tail, SEEK_SET);
    off_t end = at < 0 ? 0 : at;
    if (at >= 0) {
        if (std::string error = readTo(SIZE_MAX / 4); !error.empty()) return error;
        end = mpg123_tell(d.handle.get());
    }
    if (end < d.expectedFrames)
        return Why(path, "truncated: " + std::to_string(std::max<off_t>(end, 0)) + " of " +
                             std::to_string(d.expectedFrames) + " samples present");
    return {};
}

Mp3Clip::Stream::Stream(std::unique_ptr<Decoder> decoder, std::shared_ptr<AudioClip> clip)
    : decoder_(std::move(decoder)), clip_(std::move(clip)) {
    if (decoder_->resample) decoder_->resampler.emplace(static_cast<int>(decoder_->rate), decoder_->sampleRate, clip_->WritableFrom());
}

Mp3Clip::Stream::~Stream() {
    if (!ended_) clip_->End();
}

int64_t Mp3Clip::Stream::Decoded() const { return static_cast<int64_t>(decoder_ ? decoder_->used / 2 : decoded_); }

void Mp3Clip::Stream::End(std::string error) {
    decoded_ = decoder_->used / 2;
    ended_ = true;
    clip_->End();
    // A window decodes again from the file after its end (a seek back, a loop); otherwise, and
    // once the file has broken off, the file's bytes and the decoder go at once.
    if (windowed_ && error.empty()) return;
    error_ = std::move(error);
    decoder_.reset();
}

void Mp3Clip::Stream::Seek(int64_t frame) {
    Decoder& d = *decoder_;
    const auto wanted = static_cast<off_t>(d.resample ? frame * d.rate / d.sampleRate : frame);
    const off_t at = mpg123_seek(d.handle.get(), wanted, SEEK_SET);
    if (at < 0) {
        End(Why(d.path, std::string("cannot seek: ") + mpg123_strerror(d.handle.get())));
        return;
    }
    d.used = static_cast<size_t>(at) * 2;
    d.sought = true;
    const int64_t out = d.resample ? static_cast<int64_t>(at) * d.sampleRate / d.rate : static_cast<int64_t>(at);
    clip_->RestartAt(out);
    if (d.resample) {
        d.outBase = out;
        d.resampler.emplace(static_cast<int>(d.rate), d.sampleRate, clip_->WritableFrom());
    }
    ended_ = clip_->Ended();
}

bool Mp3Clip::Stream::Wants(int64_t play, int64_t ahead) const {
    if (!decoder_) return false;
    if (!checked_) return true;
    const int64_t length = clip_->Frames();
    play = std::clamp<int64_t>(play, 0, length);
    if (play < clip_->First() || play > clip_->Available()) return true;
    // Topped up once half the window ahead has played.
    return !ended_ && clip_->Available() < std::min(play + ahead / 2, length);
}

bool Mp3Clip::Stream::Fill(int64_t play, int64_t ahead, int64_t behind) {
    windowed_ = true;
    if (!decoder_) return error_.empty();
    if (!checked_) {
        checked_ = true;
        if (std::string error = decoder_->Check(); !error.empty()) {
            End(std::move(error));
            return false;
        }
    }
    const int64_t length = clip_->Frames();
    play = std::clamp<int64_t>(play, 0, length);
    // Just past what is decoded (the decode fell a little behind), it decodes on to there.
    if (play < clip_->First() || play > clip_->Available() + ahead) Seek(play);
    if (!decoder_) return false;
    clip_->Release(play - behind);
    const int64_t until = std::min(play + ahead, length);
    while (!ended_ && clip_->Available() < until) {
        if (!Step(until - clip_->Available())) break;
    }
    return decoder_ != nullptr || error_.empty();
}

bool Mp3Clip::Stream::Step(int64_t frames) {
    if (ended_) return false;
    Decoder& d = *decoder_;
    const int64_t length = clip_->Frames();
    const size_t target = d.used + static_cast<size_t>(std::clamp<int64_t>(frames, 1, INT64_MAX / 4)) * 2;
    while (d.used < target) {
        int16_t* into = d.piece.data();
        size_t room = std::min(d.piece.size(), target - d.used);
        size_t ahead = 0;
        std::future<void> outputMapped;
        if (d.resample) {
            // The resampler's next output pages are mapped meanwhile, as the decoder's are below.
            const std::span<int16_t> free = clip_->WritableFrom();
            const size_t out = room * static_cast<size_t>(d.sampleRate) / static_cast<size_t>(d.rate) + 16;
            const size_t skip = std::min(free.size(), out);
            outputMapped = MapAhead(free.data() + skip, std::min(free.size() - skip, out));
        } else {
            // Straight into the clip, the next piece's pages mapped meanwhile (they are past what
            // the clip has published, so no reader is there).
            const std::span<int16_t> free = clip_->WritableFrom();
            if (free.empty()) {
                End(d.Ending());
                return false;
            }
            into = free.data();
            room = std::min({free.size(), kPieceSamples, target - d.used});
            ahead = std::min(free.size() - room, kPieceSamples);
        }
        int result = MPG123_OK;
        std::string error = d.ReadPiece(into, room, ahead, result);
        if (outputMapped.valid()) outputMapped.wait();
        if (!error.empty()) {
            End(std::move(error));
            return false;
        }
        if (d.resample) {
            if (result == MPG123_DONE) d.resampler->Finish();
            clip_->Publish(std::min(d.outBase + d.resampler->Produced(), length) - clip_->Available());
        } else {
            clip_->Publish(static_cast<int64_t>(d.used / 2) - clip_->Available());
        }
        if (result == MPG123_DONE) {
            End(d.Ending());
            return false;
        }
    }
    return true;
}

std::string Mp3Clip::Stream::Run(const std::atomic<bool>* stop) {
    while (Step(static_cast<int64_t>(kPieceSamples / 2))) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            End("stopped");
            return error_;
        }
    }
    return error_;
}

Mp3Clip::Started Mp3Clip::Start(const std::string& path, int sampleRate, std::string name, int64_t firstFrames,
                                const std::atomic<bool>* stop) {
    if (sampleRate <= 0) return {nullptr, Why(path, "no sample rate to decode to"), nullptr};
    try {
        auto decoder = std::make_unique<Decoder>();
        if (std::string error = decoder->Open(path, sampleRate); !error.empty()) return {nullptr, std::move(error), nullptr};
        if (name.empty()) name = std::filesystem::path(path).stem().string();
        if (!decoder->KnowsLength()) {
            Result whole = DecodeWhole(*decoder, std::move(name), stop);
            return {std::move(whole.clip), std::move(whole.error), nullptr};
        }
        auto clip = AudioClip::Streamed(std::move(name), sampleRate, decoder->OutFrames(decoder->fileFrames));
        auto stream = std::make_shared<Stream>(std::move(decoder), clip);
        stream->Step(firstFrames);
        if (!stream->Error().empty()) return {nullptr, stream->Error(), nullptr};
        if (stop && stop->load(std::memory_order_relaxed)) return {};
        if (stream->Ended()) return {std::move(clip), {}, nullptr};
        return {std::move(clip), {}, std::move(stream)};
    } catch (const std::bad_alloc&) {
        return {nullptr, Why(path, "not enough memory for the decoded song"), nullptr};
    }
}

Workers::Job<Mp3Clip::Started> Mp3Clip::StartLater(Workers& workers, std::string path, int sampleRate, std::string name) {
    return workers.Run<Started>([path = std::move(path), sampleRate, name = std::move(name)](const Workers::StopFlag& stop) {
        return Start(path, sampleRate, name, kFirstFrames, &stop);
    });
}

Workers::Job<bool> Mp3Clip::FillLater(Workers& workers, std::shared_ptr<Stream> stream, int64_t play, int64_t ahead,
                                      int64_t behind) {
    return workers.Run<bool>(
        [stream = std::move(stream), play, ahead, behind](const Workers::StopFlag&) {
            try {
                return stream->Fill(play, ahead, behind);
            } catch (const std::bad_alloc&) {
                return false;
            }
        },
        Workers::Priority::Low);
}

Workers::Job<std::string> Mp3Clip::FinishLater(Workers& workers, std::shared_ptr<Stream> rest) {
    // Background work: the song already plays from what is decoded.
    return workers.Run<std::string>(
        [rest = std::move(rest)](const Workers::StopFlag& stop) {
            try {
                return rest->Run(&stop);
            } catch (const std::bad_alloc&) {
                return std::string("Mp3Clip: not enough memory to decode the rest of the song");
            }
        },
        Workers::Priority::Low);
}

Mp3Clip::Result Mp3Clip::Decode(const std::string& path, int sampleRate, std::string name,
                                const std::atomic<bool>* stop) {
    Started started = Start(path, sampleRate, std::move(name), kFirstFrames, stop);
    if (!started.rest) return {std::move(started.clip), std::move(started.error)};
    std::string error;
    try {
        error = started.rest->Run(stop);
    } catch (const std::bad_alloc&) {
        return {nullptr, Why(path, "not enough memory for the decoded song")};
    }
    if (stop && stop->load(std::memory_order_relaxed)) return {};
    if (!error.empty()) return {nullptr, std::move(error)};
    return {std::move(started.clip), {}};
}

Workers::Job<Mp3Clip::Result> Mp3Clip::DecodeLater(Workers& workers, std::string path, int sampleRate,
                                                   std::string name) {
    return workers.Run<Result>([path = std::move(path), sampleRate, name = std::move(name)](const Workers::StopFlag& stop) {
        return Decode(path, sampleRate, name, &stop);
    });
}

std::shared_ptr<const AudioClip> Mp3Clip::Load(const std::string& path, int sampleRate, std::string name) {
    Result result = Decode(path, sampleRate, std::move(name));
    if (!result.error.empty()) Debug::LogError(result.error);
    return std::move(result.clip);
}
