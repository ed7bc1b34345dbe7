// MP3 decode speed: Mp3Clip on a 3-minute song against the mpg123 command-line decoder on the
// same file. The song is made once per run with sox and lame in a temporary folder.
//   build/release/bin/bench_mp3
// "x_realtime" is seconds of song decoded per second; BM_RatioToMpg123's "ratio" is the mpg123
// command's time over ours on the same file (1.0 or more: we decode at least as fast).
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mp3Clip.h"
#include "platform/engine/Debug.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double kSongSeconds = 180.0;

// Pink noise under a slow tremolo at 192 kbit/s: dense like a mastered song, so the decoder works
// as hard as it does on real music. Empty when sox or lame is missing.
const std::string& SongPath() {
    static const std::string path = [] {
        const fs::path dir = fs::temp_directory_path() / "songroad_bench_mp3";
        const fs::path mp3 = dir / "song_3min.mp3";
        if (fs::exists(mp3)) return mp3.string();
        fs::create_directories(dir);
        const fs::path wav = dir / "song_3min.wav";
        const std::string make = "sox -n -r 44100 -c 2 -b 16 '" + wav.string() + "' synth " +
                                 std::to_string(kSongSeconds) + " pinknoise tremolo 2 60 gain -8 && " +
                                 "lame --quiet -b 192 '" + wav.string() + "' '" + mp3.string() + "'";
        if (std::system(make.c_str()) != 0) return std::string();
        fs::remove(wav);
        return mp3.string();
    }();
    return path;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void DecodeWithMp3Clip(benchmark::State& state) {
    const std::string& path = SongPath();
    if (path.empty()) return state.SkipWithError("sox and lame are needed to make the song");
    const int rate = static_cast<int>(state.range(0));
    double seconds = 0.0;
    for (auto _ : state) {
        auto clip = Mp3Clip::Load(path, rate);
        if (!clip) return state.SkipWithError("decode failed");
        seconds += clip->Length();
        benchmark::DoNotOptimize(clip->Samples().data());
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

void DecodeWithMpg123Command(benchmark::State& state) {
    const std::string& path = SongPath();
    if (path.empty()) return state.SkipWithError("sox and lame are needed to make the song");
    const std::string command = "mpg123 -q -w /dev/null '" + path + "'";
    double seconds = 0.0;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) return state.SkipWithError("the mpg123 command failed");
        seconds += kSongSeconds;
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

void RatioToMpg123(benchmark::State& state) {
    const std::string& path = SongPath();
    if (path.empty()) return state.SkipWithError("sox and lame are needed to make the song");
    const std::string command = "mpg123 -q -w /dev/null '" + path + "'";
    double ours = 0.0, theirs = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto clip = Mp3Clip::Load(path, 44100);
        const auto t1 = std::chrono::steady_clock::now();
        if (!clip || std::system(command.c_str()) != 0) return state.SkipWithError("decode failed");
        const auto t2 = std::chrono::steady_clock::now();
        ours += Seconds(t1 - t0);
        theirs += Seconds(t2 - t1);
    }
    state.counters["ratio"] = ours > 0.0 ? theirs / ours : 0.0;
}

} // namespace

BENCHMARK(DecodeWithMp3Clip)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeWithMpg123Command)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RatioToMpg123)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
