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

Result Fail(const std::string& path, const std::string& reason) {
    return {nullptr, "Mp3Clip: cannot load \"" + path + "\": " + reason};
}

// Beyond what a clip of `used` samples needs; a buffer sized without the stream's count is cut
// back to the song (a copy, but only then).
void FitToSong(PcmBuffer& pcm) {
    if (pcm.capacity() - pcm.size() > pcm.size() / 8 + 8192) pcm.shrink_to_fit();
}

Result DecodeFile(const std::string& path, int sampleRate, std::string name, const std::atomic<bool>* stop) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Fail(path, "file not found or unreadable");
    if (size == 0) return Fail(path, "file is empty");

    // A song is a few MB; a file far larger (not a song at all, or hours of one) is not copied into
    // memory but read as it decodes, as the decoder would by itself.
    const bool inMemory = size <= kMostBytesInMemory;
    FileInMemory file; // outlives the handle that reads from it
    if (inMemory && !ReadWhole(path, file, static_cast<size_t>(size)))
        return Fail(path, "file not found or unreadable");

    int err = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &err));
    if (!handle) return Fail(path, std::string("decoder unavailable: ") + mpg123_plain_strerror(err));
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);

    // Always stereo 16-bit at the file's own rate (a mono file comes out on both channels).
    if ((inMemory &&
         mpg123_replace_reader_handle(handle.get(), &FileInMemory::Read, &FileInMemory::Seek, nullptr) != MPG123_OK) ||
        mpg123_format_none(handle.get()) != MPG123_OK ||
        mpg123_format2(handle.get(), 0, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK)
        return Fail(path, std::string("decoder unavailable: ") + mpg123_strerror(handle.get()));
    const int opened = inMemory ? mpg123_open_handle(handle.get(), &file) : mpg123_open(handle.get(), path.c_str());
    if (opened != MPG123_OK)
        return Fail(path, std::string("no MPEG audio stream found (") + mpg123_strerror(handle.get()) + ")");

    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK)
        return Fail(path, std::string("not an MPEG audio stream: ") + mpg123_strerror(handle.get()));
    if (channels != 2 || encoding != MPG123_ENC_SIGNED_16 || rate <= 0)
        return Fail(path, "unexpected decoder output format");

    // With a LAME/Xing info tag the stream says how many samples it holds: fewer decoded means the
    // file was cut short (an interrupted download), which must not pass for a shorter song.
    long encoderDelay = -1;
    double unused = 0.0;
    mpg123_getstate(handle.get(), MPG123_ENC_DELAY, &encoderDelay, &unused);
    const off_t expectedFrames = mpg123_length(handle.get());

    // The clip's buffer is sized from the stream's own count when it has one; a damaged count
    // cannot make it larger than any MP3 of this size could fill (8 samples a byte at the lowest
    // bit rate), and pages past what is decoded are never touched. It grows if a stream ever
    // needs more. At the mixer's rate the decoder writes straight into it (no zeroing, no copy);
    // at another rate it decodes a piece at a time and the resampler writes the clip, so the song
    // is never held twice.
    const size_t mostFrames = static_cast<size_t>(size) * 8;
    const size_t fileFrames = expectedFrames > 0 ? std::min(static_cast<size_t>(expectedFrames), mostFrames) : mostFrames;
    const bool resample = rate != sampleRate;
    const double ratio = static_cast<double>(sampleRate) / static_cast<double>(rate);
    PcmBuffer pcm;
    PcmBuffer piece;
    std::optional<PcmResampler::Stream> resampler;
    if (resample) {
        pcm.reserve(static_cast<size_t>(std::ceil(static_cast<double>(fileFrames) * ratio)) * 2 + 8);
        piece.resize(kPieceSamples);
        resampler.emplace(static_cast<int>(rate), sampleRate, pcm);
    } else {
        pcm.resize(fileFrames * 2 + 8192);
    }
    size_t used = 0;  // samples decoded (at the file's rate)
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) return {};
        int16_t* into = piece.data();
        size_t room = piece.size();
        std::future<void> ahead;
        if (!resample) {
            if (pcm.size() - used < 8192) pcm.resize(pcm.size() + pcm.size() / 2);
            // A piece at a time, the next one's pages mapped meanwhile; done before the buffer may move.
            into = pcm.data() + used;
            room = std::min(pcm.size() - used, kPieceSamples);
            ahead = MapAhead(into + room, std::min(pcm.size() - used - room, kPieceSamples));
        }
        size_t done = 0;
        const int result = mpg123_read(handle.get(), reinterpret_cast<unsigned char*>(into), room * sizeof(int16_t), &done);
        if (ahead.valid()) ahead.wait();
        used += done / sizeof(int16_t);
        if (resample) resampler->Feed(std::span<const int16_t>(into, done / sizeof(int16_t)));
        if (result == MPG123_DONE) break;
        if (result == MPG123_NEW_FORMAT) {
            long newRate = 0;
            mpg123_getformat(handle.get(), &newRate, &channels, &encoding);
            if (newRate != rate) return Fail(path, "sample rate changes inside the stream");
            continue;
        }
        if (result != MPG123_OK) return Fail(path, std::string("decode error: ") + mpg123_strerror(handle.get()));
    }
    piece = PcmBuffer();

    const auto decodedFrames = static_cast<off_t>(used / 2);
    if (decodedFrames == 0) return Fail(path, "no audio frames decoded");
    if (encoderDelay >= 0 && expectedFrames > 0 && decodedFrames < expectedFrames)
        return Fail(path, "truncated: " + std::to_string(decodedFrames) + " of " + std::to_string(expectedFrames) +
                              " samples present");

    if (resample) {
        resampler->Finish();
    } else {
        pcm.resize(used - used % 2);
    }
    FitToSong(pcm);
    if (name.empty()) name = std::filesystem::path(path).stem().string();
    return {std::make_shared<const AudioClip>(name, sampleRate, std::move(pcm)), {}};
}

} // namespace

Mp3Clip::Result Mp3Clip::Decode(const std::string& path, int sampleRate, std::string name,
                                const std::atomic<bool>* stop) {
    if (sampleRate <= 0) return Fail(path, "no sample rate to decode to");
    try {
        return DecodeFile(path, sampleRate, std::move(name), stop);
    } catch (const std::bad_alloc&) {
        return Fail(path, "not enough memory for the decoded song");
    }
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
