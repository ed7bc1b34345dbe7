#include "AudioTestSupport.h"
#include "TempDir.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mp3Clip.h"
#include "platform/audio/PcmResampler.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Made by tools/audio-fixtures/make_tone_mp3.sh: sine tones at -6 dB, encoded by lame at 128 kbit/s.
fs::path Fixture(const std::string& name) { return fs::path(SONGROAD_SOURCE_DIR) / "tests/fixtures" / name; }

// Frequency from sign changes over the middle of a channel (the ends hold the codec's fade).
double ZeroCrossingFrequency(const AudioClip& clip, int channel) {
    const auto& pcm = clip.Samples();
    // Skips a tenth at each end: a clip of 44100 frames is scanned from frame 4410 up to 39690.
    const int64_t from = clip.Frames() / 10, to = clip.Frames() - clip.Frames() / 10;
    int64_t crossings = 0, first = -1, last = -1;
    // Starts one past from because each step also reads the frame before it. Samples are
    // interleaved stereo, so frame i of a channel sits at i * 2 + channel.
    for (int64_t i = from + 1; i < to; ++i) {
        const int a = pcm[(i - 1) * 2 + channel], b = pcm[i * 2 + channel];
        // Zero counts as positive, so a wave that touches zero from above and rises again adds no
        // crossing.
        if ((a < 0) != (b < 0)) {
            if (first < 0) first = i;
            last = i;
            ++crossings;
        }
    }
    // One crossing spans no time, so this also keeps the division below from dividing by zero. A
    // silent channel gives 0 and misses the expected frequency.
    if (crossings < 2) return 0.0;
    // Crossings are half a period apart, and n of them enclose n - 1 halves. Three crossings at
    // frames 100, 150 and 200 make one period in 100 frames, which at 44100 is 441 Hz.
    return (crossings - 1) / 2.0 / (static_cast<double>(last - first) / clip.SampleRate());
}

TEST(Mp3Clip, DecodesAToneToItsFrequencyAndLengthAtTheMixerRate) {
    struct Case {
        const char* file;
        int rate;
        double frequency;
        double seconds;
    };
    const Case cases[] = {
        {"tone_440hz_1s_44k_mono.mp3", 44100, 440.0, 1.0},
        {"tone_440hz_1s_44k_mono.mp3", 48000, 440.0, 1.0},
        {"tone_1000hz_halfs_48k_stereo.mp3", 44100, 1000.0, 0.5},
        {"tone_1000hz_halfs_48k_stereo.mp3", 48000, 1000.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.rate));
        const auto clip = Mp3Clip::Load(Fixture(c.file).string(), c.rate);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        // Gapless decoding drops the encoder's delay and padding: the length is the tone's own.
        EXPECT_EQ(clip->Frames(), std::llround(c.seconds * c.rate));
        EXPECT_DOUBLE_EQ(clip->Length(), c.seconds);
        EXPECT_EQ(clip->Name(), fs::path(c.file).stem().string());
        // Both channels must carry the tone, for the mono file too, since a clip is always read
        // here as stereo. The tolerance is half a percent, 2.2 Hz at 440 Hz.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR(ZeroCrossingFrequency(*clip, channel), c.frequency, c.frequency * 0.005);
        const auto peak = std::max_element(clip->Samples().begin(), clip->Samples().end());
        // -6 dB is a factor of about 0.501 of full scale, hence the 0.5.
        EXPECT_NEAR(AudioClip::ToFloat(*peak), 0.5f, 0.05f);
    }
}

void Write(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(Mp3Clip, DamagedOrMissingFilesFailWithAnErrorNotACrash) {
    const std::vector<unsigned char> good = enginetest::ReadBytes(Fixture("tone_440hz_1s_44k_mono.mp3"));
    ASSERT_GT(good.size(), 4000u);
    std::vector<unsigned char> garbage(20000);
    uint32_t seed = 12345;
    for (auto& b : garbage) b = static_cast<unsigned char>((seed = seed * 1664525u + 1013904223u) >> 24);
    std::vector<unsigned char> id3Only = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
    std::vector<unsigned char> text(5000, 'x');
    // The info tag's frame count (big-endian, after "Info" and its flags) claiming two billion frames.
    std::vector<unsigned char> hugeCount = good;
    const auto tag = std::search(hugeCount.begin(), hugeCount.end(), std::begin("Info"), std::end("Info") - 1);
    ASSERT_NE(tag, hugeCount.end());
    std::fill(tag + 8, tag + 12, 0x7F);

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool write;
    };
    const std::vector<Case> cases = {
        {"missing", {}, false},
        {"empty", {}, true},
        {"garbage", garbage, true},
        {"text", text, true},
        {"id3-header-only", id3Only, true},
        {"first-half", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2), true},
        {"last-frame-cut", std::vector<unsigned char>(good.begin(), good.end() - 200), true},
        {"header-only", std::vector<unsigned char>(good.begin(), good.begin() + 700), true},
        {"tag-claims-huge-length", hugeCount, true},
    };
    const enginetest::TempDir folder;
    const fs::path& dir = folder.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / (std::string(c.name) + ".mp3");
        fs::remove(path);
        if (c.write) Write(path, c.bytes);
        audiotest::ErrorLog log;
        EXPECT_EQ(Mp3Clip::Load(path.string(), 44100), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(path.string()), std::string::npos) << log.Errors()[0];
        // The quick check a download passes finds each too, without decoding the whole file.
        EXPECT_NE(Mp3Clip::Check(path.string()).find(path.string()), std::string::npos);
    }
    // And passes what plays.
    for (const fs::path& file : {Fixture("tone_440hz_1s_44k_mono.mp3"), Fixture("tone_1000hz_halfs_48k_stereo.mp3"),
                                 fs::path(SONGROAD_SOURCE_DIR) / "assets/Songs/jingle_bells.mp3"}) {
        EXPECT_EQ(Mp3Clip::Check(file.string()), "") << file;
    }
}

// The stream as libmpg123 hands it over in small reads (16-bit stereo, gapless): what a clip of it
// at the file's own rate must hold, sample for sample.
std::vector<int16_t> DecodeInSmallReads(const std::string& path) {
    int err = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &err);
    std::vector<int16_t> pcm;
    if (!handle) return pcm;
    // The flags are added to the handle's defaults and set before the file is opened, so they hold
    // from the first frame.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Fixes only channels and sample type; the rate stays the file's own. A mono file therefore
    // also comes out as interleaved pairs.
    if (mpg123_open_fixed(handle, path.c_str(), MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK) {
        std::vector<int16_t> piece(16384);
        int result = MPG123_OK;
        // MPG123_NEW_FORMAT announces a format and is no end of the stream. Any other result, the
        // normal end or an error, leaves the loop, and what was decoded so far is returned either
        // way.
        while (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
            size_t done = 0;
            result = mpg123_read(handle, reinterpret_cast<unsigned char*>(piece.data()), piece.size() * 2, &done);
            // done counts bytes, so half of it is samples. The piece is kept before the result is
            // tested, so data delivered along with the final result is not lost.
            pcm.insert(pcm.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(done / 2));
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return pcm;
}

TEST(Mp3Clip, AWholeSongDecodesSampleForSample) {
    // A packaged song of two minutes: far more than the decoder writes in one piece.
    const std::string path = (fs::path(SONGROAD_SOURCE_DIR) / "assets/Songs/jingle_bells.mp3").string();
    const auto clip = Mp3Clip::Load(path, 44100);
    ASSERT_NE(clip, nullptr);
    const std::vector<int16_t> reference = DecodeInSmallReads(path);
    // More than a minute of stereo, 5292000 samples. An empty reference from a failed decode would
    // otherwise have nothing to compare.
    ASSERT_GT(reference.size(), size_t(60 * 44100 * 2));
    ASSERT_EQ(clip->Samples().size(), reference.size());
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), clip->Samples().begin()));
}

std::string JingleBells() { return (fs::path(SONGROAD_SOURCE_DIR) / "assets/Songs/jingle_bells.mp3").string(); }

// Streamed, a song is handed over after its first second with its whole length, then written in
// pieces of any size: in the end every sample of the whole decode, at the file's rate and resampled.
TEST(Mp3Clip, AStreamedSongHasItsLengthAtOnceAndInTheEndEverySample) {
    const std::string path = JingleBells();
    const std::vector<int16_t> decoded = DecodeInSmallReads(path);
    ASSERT_GT(decoded.size(), size_t(60 * 44100 * 2));
    for (const int rate : {44100, 48000}) {
        SCOPED_TRACE(rate);
        const PcmBuffer expected = PcmResampler::Resample(PcmBuffer(decoded.begin(), decoded.end()), 44100, rate);
        Mp3Clip::Started started = Mp3Clip::Start(path, rate);
        ASSERT_TRUE(started.error.empty()) << started.error;
        ASSERT_NE(started.clip, nullptr);
        ASSERT_NE(started.rest, nullptr);
        const AudioClip& clip = *started.clip;
        EXPECT_EQ(clip.Frames(), static_cast<int64_t>(expected.size() / 2));
        // kFirstFrames counts frames at the file's rate and is scaled to the clip's: 441 file
        // frames become 480 at 48000. Four frames of slack are allowed.
        EXPECT_GE(clip.Available(), Mp3Clip::kFirstFrames * rate / 44100 - 4);
        EXPECT_LT(clip.Available(), clip.Frames() / 10);
        EXPECT_FALSE(clip.Ended());
        int64_t available = clip.Available();
        const int64_t steps[] = {1, 7, 1152, 100000, 3};
        // Cycles through tiny and large steps so that pieces end at uneven places. Step returning
        // false ends the loop before the body runs, so the last stretch is checked only by the
        // full comparison below.
        for (int i = 0; started.rest->Step(steps[i % 5]); ++i) {
            // Equality is allowed: a step may publish nothing new, but the count must not fall.
            ASSERT_GE(clip.Available(), available);
            // What is published is final: the new stretch is already the song's.
            ASSERT_TRUE(std::equal(expected.begin() + available * 2, expected.begin() + clip.Available() * 2,
                                   clip.Samples().begin() + available * 2));
            available = clip.Available();
        }
        EXPECT_EQ(started.rest->Error(), "");
        EXPECT_TRUE(clip.Ended());
        ASSERT_TRUE(clip.Whole());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), clip.Samples().begin()));
        EXPECT_EQ(clip.Bytes(), expected.size() * sizeof(int16_t)) << "held once, at its own size";
    }
}

TEST(Mp3Clip, ASongShorterThanTheFirstPieceComesWholeAndADroppedStreamIsCut) {
    for (const char* file : {"tone_440hz_1s_44k_mono.mp3", "tone_1000hz_halfs_48k_stereo.mp3"}) {
        SCOPED_TRACE(file);
        const Mp3Clip::Started started = Mp3Clip::Start(Fixture(file).string(), 44100);
        ASSERT_NE(started.clip, nullptr) << started.error;
        EXPECT_EQ(started.rest, nullptr);
        EXPECT_TRUE(started.clip->Whole());
        EXPECT_TRUE(started.clip->Ended());
    }
    Mp3Clip::Started started = Mp3Clip::Start(JingleBells(), 44100);
    ASSERT_NE(started.rest, nullptr);
    // Dropping the rest before it has run must end the clip by itself, though its announced length
    // stays that of the full song.
    started.rest.reset();
    EXPECT_TRUE(started.clip->Ended()) << "no reader waits for frames that never come";
    EXPECT_EQ(started.clip->PlayableFrames(), started.clip->Available());
    EXPECT_LT(started.clip->Available(), started.clip->Frames());
}

// A file damaged past its first second starts streaming; its rest ends with an error line naming
// the file, and the clip is cut where the good audio ends. Nothing crashes, nothing past the cut plays.
// Played through a window, a stream holds decoded only the frames around where the song plays,
// each as the whole decode has it; sent back behind what it let go of (a revive's seek) or far
// ahead, it decodes again from the file there, and after its end it can still go back.
TEST(Mp3Clip, AWindowedStreamHoldsOnlyWhatPlaysAndDecodesAgainAfterASeek) {
    for (const int rate : {44100, 48000}) {
        SCOPED_TRACE(rate);
        const auto whole = Mp3Clip::Load(JingleBells(), rate);
        ASSERT_NE(whole, nullptr);
        Mp3Clip::Started started = Mp3Clip::Start(JingleBells(), rate);
        ASSERT_NE(started.rest, nullptr);
        const AudioClip& clip = *started.clip;
        const int64_t ahead = 4 * rate, behind = rate, frames = clip.Frames();
        // Forward as it plays, a jump ahead, a seek back, to the end, and back to the start.
        for (const double seconds : {0.0, 1.5, 3.0, 5.0, 40.0, 20.0, 20.5, 60.0, 200.0, 0.0}) {
            SCOPED_TRACE(seconds);
            const int64_t play = std::min(static_cast<int64_t>(seconds * rate), frames);
            if (started.rest->Wants(play, ahead)) {
                ASSERT_TRUE(started.rest->Fill(play, ahead, behind));
            }
            EXPECT_FALSE(started.rest->Wants(play, ahead));
            // What lies behind goes at each top-up, once half of what was ahead has played.
            EXPECT_LE(clip.First(), play);
            EXPECT_GE(clip.First(), play - behind - ahead / 2 - 1);
            EXPECT_GE(clip.Available(), std::min(play + ahead / 2, frames));
            EXPECT_LE(clip.Available(), play + ahead + ahead / 8 + 4096);
            // What is held is the song: within a step of 16 bits after a seek at the file's own
            // rate, within a hair once resampled (the resampler starts afresh there).
            const int64_t from = std::max(clip.First(), play), to = std::min(clip.Available(), play + ahead / 2);
            int worst = 0;
            for (auto i = static_cast<size_t>(from * 2); i < static_cast<size_t>(to * 2); ++i)
                worst = std::max(worst, std::abs(clip.Samples()[i] - whole->Samples()[i]));
            EXPECT_LE(worst, rate == 44100 ? 1 : 64) << "frames " << from << " to " << to;
        }
        EXPECT_EQ(started.rest->Error(), "");
    }
}

// A file damaged past its first second starts streaming; its rest ends with an error line naming
// the file, and the clip is cut where the good audio ends. Nothing crashes, nothing past the cut plays.
TEST(Mp3Clip, AStreamDamagedPartWayEndsWithAnErrorAndACutClip) {
    const std::vector<unsigned char> good = enginetest::ReadBytes(JingleBells());
    ASSERT_GT(good.size(), 200000u);
    std::vector<unsigned char> zeroed = good;
    // With more than 200000 bytes, a third plus 40000 stays inside the file: at 300000, bytes
    // 100000 to 139999 are zeroed.
    std::fill(zeroed.begin() + zeroed.size() / 3, zeroed.begin() + zeroed.size() / 3 + 40000, 0);
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"cut-in-half", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2)},
        {"a-stretch-zeroed", zeroed},
    };
    const enginetest::TempDir temp;
    const fs::path& dir = temp.path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / (std::string(c.name) + ".mp3");
        Write(path, c.bytes);
        Mp3Clip::Started started = Mp3Clip::Start(path.string(), 44100);
        ASSERT_NE(started.clip, nullptr) << started.error;
        ASSERT_NE(started.rest, nullptr);
        const std::string error = started.rest->Run();
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_TRUE(started.clip->Ended());
        EXPECT_LT(started.clip->Available(), started.clip->Frames());
        EXPECT_EQ(started.clip->PlayableFrames(), started.clip->Available());
        // Created only after Run, whose error comes back as text, so the single logged error
        // counted below is Load's.
        audiotest::ErrorLog log;
        EXPECT_EQ(Mp3Clip::Load(path.string(), 44100), nullptr) << "decoded whole, the same file fails";
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

} // namespace
