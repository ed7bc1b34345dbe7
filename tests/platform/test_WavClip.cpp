/*
 * Builds WAV files byte by byte, writes them to a folder of their own and loads them at a mixer
 * rate of 44100 Hz. Good files are checked for name, length after resampling and the two samples
 * of a middle frame; bad ones must give a null clip and one logged error. Each channel holds one
 * constant value, so resampling leaves the expected sample unchanged in the middle.
 */
#include "AudioTestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The test cases fill this by position, so the order of the fields matters. Left at its defaults
// it describes 16-bit mono.
struct WavFormat {
    uint16_t format = 1; // 1 integer PCM, 3 float, 0xFFFE extensible (integer PCM inside)
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
};

// WAV numbers are little-endian: 0x1234 is stored as 34 12. Bits above the low 16 are dropped.
void Put16(std::vector<unsigned char>& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A WAV whose left channel holds `left` and right channel `-left` (mono: left only), `frames` long.
std::vector<unsigned char> MakeWav(const WavFormat& s, double left, uint32_t frames) {
    std::vector<unsigned char> data;
    for (uint32_t i = 0; i < frames; ++i) {
        for (int c = 0; c < s.channels; ++c) {
            const double v = c == 0 ? left : -left;
            if (s.format == 3) {
                const float f = static_cast<float>(v);
                uint32_t u;
                // Copies the float's bit pattern; a cast would convert the value to an integer
                // instead.
                std::memcpy(&u, &f, 4);
                Put32(data, u);
            } else if (s.bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, so 0.25 becomes 160. The
                // value must stay below 1, since 1.0 would give 256 and wrap to 0.
                data.push_back(static_cast<unsigned char>(128 + static_cast<int>(v * 128)));
            } else {
                // Wider samples are signed: 0.25 in 16 bits is 0.25 * 32768 = 8192, stored as 00
                // 20. The 64-bit type leaves room for the 32-bit scale of 2^31.
                const auto scaled = static_cast<int64_t>(v * static_cast<double>(int64_t(1) << (s.bits - 1)));
                for (int k = 0; k < s.bits / 8; ++k) data.push_back(static_cast<unsigned char>(scaled >> (8 * k)));
            }
        }
    }
    const bool extensible = s.format == 0xFFFE;
    std::vector<unsigned char> fmt;
    Put16(fmt, s.format);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
    Put32(fmt, s.rate * s.channels * s.bits / 8);
    Put16(fmt, s.channels * s.bits / 8);
    Put16(fmt, s.bits);
    if (extensible) {
        // The size of what follows in the extension: 2 + 4 + 2 + 14 = 22 bytes, which brings the
        // fmt chunk to 40 instead of 16.
        Put16(fmt, 22);
        Put16(fmt, s.bits);
        Put32(fmt, 0);
        Put16(fmt, 1); // the subformat GUID begins with the format code
        fmt.resize(fmt.size() + 14, 0);
    }
    std::vector<unsigned char> out = {'R', 'I', 'F', 'F'};
    // Counts everything after this field: 4 for WAVE, an 8-byte header for each of the three
    // chunks, and their contents. With a plain fmt chunk that is 50 plus the samples.
    Put32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + 6 + 8 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, static_cast<uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    out.insert(out.end(), {'L', 'I', 'S', 'T'}); // a chunk to skip before the samples
    Put32(out, 6);
    out.insert(out.end(), {'I', 'N', 'F', 'O', 0, 0});
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

class WavClipTest : public ::testing::Test {
protected:
    // Named after the running test, so tests run side by side in separate processes do not delete
    // each other's files.
    fs::path dir = fs::temp_directory_path() / ("songroad_wavclip_" + std::string(
                       ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // The stream closes on return, so the bytes are written out before the caller loads the path.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const fs::path path = dir / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
};

TEST_F(WavClipTest, ReadsEachEncodingAtTheMixerRate) {
    struct Case {
        WavFormat format;
        uint32_t frames;
        int64_t expectFrames;
    };
    // The expected length is frames * 44100 / rate: 4800 at 48000 Hz and 2205 at 22050 Hz both
    // become 4410.
    const Case cases[] = {
        {{1, 1, 44100, 16}, 4410, 4410},      {{1, 2, 44100, 8}, 4410, 4410},  {{1, 1, 44100, 24}, 441, 441},
        {{1, 2, 44100, 32}, 441, 441},        {{3, 2, 48000, 32}, 4800, 4410}, {{1, 1, 22050, 16}, 2205, 4410},
        {{0xFFFE, 2, 44100, 16}, 441, 441},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format.format) + " " + std::to_string(c.format.bits) + " bits " +
                     std::to_string(c.format.channels) + " ch " + std::to_string(c.format.rate) + " Hz");
        const auto clip = WavClip::Load(Write("click.wav", MakeWav(c.format, 0.25, c.frames)), 44100);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), "click");
        EXPECT_EQ(clip->Frames(), c.expectFrames);
        // One 8-bit step is 1/128, about 0.008, so the finer tolerance would be tighter than the
        // format itself.
        const float tolerance = c.format.bits == 8 ? 0.01f : 1e-4f;
        // Samples are interleaved in pairs even for a mono file, whose value appears on both
        // sides. Multiplying by 2 after halving keeps the index on a left sample.
        const auto middle = static_cast<size_t>(clip->Frames() / 2) * 2;
        EXPECT_NEAR(AudioClip::ToFloat(clip->Samples()[middle]), 0.25f, tolerance);
        EXPECT_NEAR(AudioClip::ToFloat(clip->Samples()[middle + 1]), c.format.channels == 1 ? 0.25f : -0.25f, tolerance);
    }
}

TEST_F(WavClipTest, DamagedOrUnsupportedFilesFailWithAnError) {
    auto good = MakeWav({}, 0.5, 1000);
    auto truncated = good;
    // The header still announces 2000 bytes of samples, but only 1500 are left.
    truncated.resize(truncated.size() - 500);
    auto adpcm = MakeWav({}, 0.5, 1000);
    // The code sits after the 12-byte RIFF header and the 8-byte chunk header.
    adpcm[20] = 2; // format code in the fmt chunk
    auto noData = MakeWav({}, 0.5, 0);
    // With no frames the data chunk is just its 8-byte header, so this removes the chunk
    // altogether.
    noData.resize(noData.size() - 8);
    auto notRiff = good;
    notRiff[0] = 'X';
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const std::vector<Case> cases = {
        {"truncated", truncated}, {"adpcm", adpcm},   {"no-data", noData},
        {"not-riff", notRiff},    {"empty", {}},      {"short", {'R', 'I', 'F', 'F'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(std::string(c.name) + ".wav", c.bytes);
        // Made anew for each case, so the count of one covers this load alone.
        audiotest::ErrorLog log;
        EXPECT_EQ(WavClip::Load(path, 44100), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos);
    }
    audiotest::ErrorLog log;
    EXPECT_EQ(WavClip::Load((dir / "absent.wav").string(), 44100), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
