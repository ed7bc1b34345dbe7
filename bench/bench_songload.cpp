// The song load of the game scene as the player waits for it: the music player decodes the MP3,
// the song loader reads the chart three times (one note layer each) and hands the lists to the
// road builder, which plans the obstacles and builds the three roads over a few frames; on a
// 4-minute song with a chart of its size, beside the MP3 decode alone.
//   build/release/bin/bench_songload
// "ratio" is the whole load's time (to the run being ready: notes handed over, roads built, the
// song playable) over the decode's on the same files. The song plays from its first decoded
// second while the rest decodes on a worker, so the chart reading, the planning and the roads
// overlap the decode; "song_decoded_ms" is when the whole song was decoded. Frames never wait for
// the workers, as on a device. The song is made once with sox and lame.
#include "core/GSetting.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mp3Clip.h"
#include "platform/audio/VirtualAudioDevice.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/midi/MidiWriter.h"
#include "platform/spline/SplineComponent.h"
#include "run/CryptoHelper.h"
#include "run/InfiniteRun.h"
#include "run/RunnerController.h"
#include "run/SongController.h"
#include "services/SuperpoweredSDK.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double kSongSeconds = 240.0;
constexpr double kFrame = 1.0 / 60.0;

const fs::path& DataDir() {
    static const fs::path dir = fs::temp_directory_path() / "songroad_bench_songload";
    return dir;
}

// Pink noise under a slow tremolo at 128 kbit/s, dense like a mastered song. Empty when sox or
// lame is missing.
std::string SongMp3() {
    static const std::string path = [] {
        const fs::path mp3 = DataDir() / "Songs" / "bench_song.mp3";
        if (fs::exists(mp3)) return mp3.string();
        fs::create_directories(mp3.parent_path());
        const fs::path wav = DataDir() / "song_4min.wav";
        const std::string make = "sox -n -r 44100 -c 2 -b 16 '" + wav.string() + "' synth " +
                                 std::to_string(kSongSeconds) + " pinknoise tremolo 2 60 gain -8 && " +
                                 "lame --quiet -b 128 '" + wav.string() + "' '" + mp3.string() + "'";
        if (std::system(make.c_str()) != 0) return std::string();
        fs::remove(wav);
        return mp3.string();
    }();
    return path;
}

// A chart as dense as a busy song: a melody note every quarter second in the easy band, decoys
// every half second, extras every second, some held; the two break notes at 80 s and 160 s with
// a clear second around each.
void WriteChart() {
    MidiWriter writer(480);
    writer.Tempo(0, 0, 500000);  // 120 bpm: 960 ticks a second
    const int quarterSeconds = static_cast<int>(kSongSeconds * 4);
    for (int i = 0; i < quarterSeconds; ++i) {
        const auto tick = static_cast<std::uint64_t>(i) * 240;
        if (i == 320 || i == 640) {
            writer.Note(1, tick, 76, 60);
            continue;
        }
        if (std::abs(i - 320) <= 3 || std::abs(i - 640) <= 3) continue;
        writer.Note(1, tick, static_cast<std::uint8_t>(72 + i % 4), i % 8 == 0 ? 480 : 60);
        if (i % 2 == 0) writer.Note(2, tick, static_cast<std::uint8_t>(84 + i % 4), 60);
        if (i % 4 == 0) writer.Note(2, tick + 120, static_cast<std::uint8_t>(96 + i % 3), 60);
    }
    const auto chart = com::Norv::Content::CryptoHelper::EnCryptContentFile(writer.Bytes());
    std::ofstream(DataDir() / "Songs" / "bench_song.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(chart.data()), static_cast<std::streamsize>(chart.size()));
}

// The game scene's loader, the music player and the road builder on a headless engine.
struct Scene {
    Engine engine;
    VirtualAudioDevice device;
    SongController* loader = nullptr;
    InfiniteRun* run = nullptr;
    std::size_t notes = 0;
    bool failed = false;

    Scene() {
        // As on a device: a frame never waits for the workers.
        engine.SetWorkerWait(0.0);
        engine.application().persistentDataPath = DataDir().string();
        GSetting::Init();
        GSetting::GameMode = GameMode::NORMAL;
        GameObject::Create("SuperpoweredSDK").AddComponent<SuperpoweredSDK>(&device);
        GameObject& roads = GameObject::Create("Roads");
        run = &GameObject::Create("InfiniteRun").AddComponent<InfiniteRun>();
        for (int k = 0; k < 3; ++k) {
            run->ListSplines.emplace_back(
                &GameObject::Create("Spline " + std::to_string(k), &roads.transform()).AddComponent<SplineComponent>());
        }
        run->Controller = &GameObject::Create("Runner").AddComponent<RunnerController>();
        run->hooks.MisteryBox = [] { return std::array<bool, 3>{true, true, true}; };
        run->hooks.SetEndGamePoint = [](const CSplinePoint&) {};
        run->hooks.SetStarPosition = [](int, float) {};
        run->hooks.PrepareGamePlayDone = [] {};
        run->hooks.RoadBuildFailed = [this](const std::string&) { failed = true; };
        loader = &GameObject::Create("SongController").AddComponent<SongController>();
        loader->hooks.PrepareGamePlay = [this](const auto& easy, const auto& normal, const auto& advance) {
            notes = easy.size() + normal.size() + advance.size();
            run->StartGamePlay(easy, normal, advance);
        };
        loader->hooks.ShowNoticeMessage = [this](const std::string&) { failed = true; };
    }
    // True when the notes were handed over, the three roads stand and the song can play: the run
    // is ready. The rest of the song may still be decoding; Settle waits for it.
    bool Load() {
        failed = false;
        notes = 0;
        loader->OnLoadResourceDone("bench_song");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!failed && !Ready() && std::chrono::steady_clock::now() < until) {
            device.Advance(kFrame);
            engine.Frame(kFrame);
        }
        return Ready();
    }
    bool Ready() const {
        const SuperpoweredSDK* music = SuperpoweredSDK::Instance.get();
        return notes > 0 && run->IsRoadBuilt() && music && music->isReady;
    }
    void Settle() {
        engine.workers().WaitIdle(-1.0);
        device.Advance(kFrame);
        engine.Frame(kFrame);
    }
};

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_Mp3DecodeAlone(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    const std::string path = SongMp3();
    if (path.empty()) return state.SkipWithError("sox and lame are needed to make the song");
    for (auto _ : state) {
        auto clip = Mp3Clip::Load(path, AudioDevice::kDefaultSampleRate);
        if (!clip) return state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(clip->Samples().data());
    }
}

void BM_SongLoad(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    if (SongMp3().empty()) return state.SkipWithError("sox and lame are needed to make the song");
    WriteChart();
    Scene scene;
    for (auto _ : state) {
        if (!scene.Load()) return state.SkipWithError("the song did not load");
        state.PauseTiming();
        scene.Settle();
        state.ResumeTiming();
    }
    state.counters["notes"] = static_cast<double>(scene.notes);
}

// Both on the same files in each iteration, so machine noise hits both alike.
void BM_SongLoadRatioToDecode(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    const std::string path = SongMp3();
    if (path.empty()) return state.SkipWithError("sox and lame are needed to make the song");
    WriteChart();
    Scene scene;
    double load = 0.0, decode = 0.0, whole = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool loaded = scene.Load();
        const auto t1 = std::chrono::steady_clock::now();
        // The rest of the song decodes on; the decode alone is timed once it is done.
        scene.Settle();
        const auto t1b = std::chrono::steady_clock::now();
        auto clip = Mp3Clip::Load(path, AudioDevice::kDefaultSampleRate);
        const auto t2 = std::chrono::steady_clock::now();
        if (!loaded || !clip) return state.SkipWithError("the song did not load");
        load += Milliseconds(t1 - t0);
        whole += Milliseconds(t1b - t0);
        decode += Milliseconds(t2 - t1b);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load / n;
    state.counters["song_decoded_ms"] = whole / n;
    state.counters["decode_ms"] = decode / n;
    state.counters["ratio"] = decode > 0.0 ? load / decode : 0.0;
}

} // namespace

BENCHMARK(BM_Mp3DecodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SongLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SongLoadRatioToDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
