// MP3 decode speed and the memory a song takes: Mp3Clip on a 3-minute song against the mpg123
// command-line decoder on the same file, and the peak memory of a headless run that loads the
// song through the music player and plays it to its end. The song is made once per run with sox
// and lame in a temporary folder.
//   build/release/bin/bench_mp3
// "x_realtime" is seconds of song decoded per second; "clip_MB" the decoded clip's samples.
// BM RatioToMpg123 times both on the same file in each iteration, so machine noise hits both
// alike: "ours_ms", "mpg123_ms", and "ratio", the mpg123 command's time over ours (1.0 or more:
// we decode at least as fast), and "cost_ratio" the other way round, at 44.1 kHz (the song's own
// rate) and at 48 kHz (decoded and resampled: at most 1.2). WholeRunPeakMemory runs the song in a
// fresh process (this one, started again with --whole-run) so nothing the other benchmarks left
// behind counts: "peak_MB"
// is that process's peak resident memory, "start_MB" what it held before loading the song.
#include "ProcessMemory.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mp3Clip.h"
#include "platform/audio/VirtualAudioDevice.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/SuperpoweredSDK.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double kSongSeconds = 180.0;
constexpr double kMegabyte = 1024.0 * 1024.0;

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
    size_t bytes = 0;
    for (auto _ : state) {
        auto clip = Mp3Clip::Load(path, rate);
        if (!clip) return state.SkipWithError("decode failed");
        seconds += clip->Length();
        bytes = clip->Bytes();
        benchmark::DoNotOptimize(clip->Samples().data());
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    state.counters["clip_MB"] = static_cast<double>(bytes) / kMegabyte;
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
    size_t bytes = 0;
    const int rate = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto clip = Mp3Clip::Load(path, rate);
        const auto t1 = std::chrono::steady_clock::now();
        if (!clip || std::system(command.c_str()) != 0) return state.SkipWithError("decode failed");
        const auto t2 = std::chrono::steady_clock::now();
        ours += Seconds(t1 - t0);
        theirs += Seconds(t2 - t1);
        bytes = clip->Bytes();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours * 1000.0 / n;
    state.counters["mpg123_ms"] = theirs * 1000.0 / n;
    state.counters["ratio"] = ours > 0.0 ? theirs / ours : 0.0;
    // Ours over mpg123's: the cost of decoding for (and resampling to) this output rate against
    // the decode alone; at most 1.2 at 48 kHz.
    state.counters["cost_ratio"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["clip_MB"] = static_cast<double>(bytes) / kMegabyte;
}

// The child's side: the music player on a headless engine and a virtual device loads the song
// and plays it to the end at 60 frames a second, as a run does. Prints "start peak" in MB.
int WholeRun(const std::string& path) {
    Debug::SetEchoToStderr(false);
    Engine engine;
    // As the headless game runs: a frame waits at most half a frame for the workers, so the song
    // plays from its first second while the rest decodes over the next frames.
    engine.SetWorkerWait(0.5 / 60.0);
    VirtualAudioDevice device;
    auto& player = GameObject::Create("SuperpoweredSDK").AddComponent<SuperpoweredSDK>(&device);
    const double start = StatusMegabytes("VmRSS");
    constexpr double kFrame = 1.0 / 60.0;
    auto frame = [&] {
        device.Advance(kFrame);
        engine.Frame(kFrame);
    };
    player.LoadMusic(path, false, false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!player.isReady && !player.isLoadFailed && std::chrono::steady_clock::now() < until) frame();
    if (!player.isReady) return 1;
    player.PlayMusic();
    const int frames = static_cast<int>((kSongSeconds + 1.0) * 60.0);
    for (int i = 0; i < frames; ++i) frame();
    std::printf("%.1f %.1f\n", start, StatusMegabytes("VmHWM"));
    return 0;
}

std::string SelfPath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

void WholeRunPeakMemory(benchmark::State& state) {
    const std::string& path = SongPath();
    if (path.empty()) return state.SkipWithError("sox and lame are needed to make the song");
    std::string command = SelfPath();
    command = "'" + command;
    command += "' --whole-run '" + path + "'";
    double start = 0.0, peak = 0.0;
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        if (!child) return state.SkipWithError("cannot start the run");
        const int read = std::fscanf(child, "%lf %lf", &start, &peak);
        if (pclose(child) != 0 || read != 2) return state.SkipWithError("the run did not play the song");
    }
    state.counters["start_MB"] = start;
    state.counters["peak_MB"] = peak;
}

} // namespace

BENCHMARK(DecodeWithMp3Clip)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeWithMpg123Command)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RatioToMpg123)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(WholeRunPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--whole-run") == 0) return WholeRun(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
