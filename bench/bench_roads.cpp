// Cost of the road builder at the size of a run: a 4-minute song (notes on every half beat at
// 120 bpm, gates, gold, decoys, lane switches), planned and built into its three roads with their
// meshes, as the game scene does it behind the loading screen; and the place lookup that the
// runner and the spawner call every step.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/GSetting.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/midi/MidiWriter.h"
#include "platform/services/RandomSource.h"
#include "platform/spline/SplineComponent.h"
#include "run/CryptoHelper.h"
#include "run/InfiniteRun.h"
#include "run/NoteGeneration.h"
#include "run/RunnerController.h"

namespace {

using com::Norv::Data::NoteData;
using Notes = std::vector<NoteData>;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBeats = 480; // 4 minutes at 120 bpm

// The three note layers of a 4-minute chart, read from an enciphered content file as the song
// loader reads them. Breaks at 80 s and 160 s.
std::array<Notes, 3> SongLayers() {
    MidiWriter writer(480);
    writer.Tempo(0, 0, 500000);
    for (int beat = 0; beat < kBeats; ++beat) {
        const auto tick = static_cast<std::uint64_t>(beat) * 480;
        if (beat == 160 || beat == 320) {
            writer.Note(1, tick, 76, 60);
            continue;
        }
        if (beat == 159 || beat == 161 || beat == 319 || beat == 321) continue;
        writer.Note(1, tick, static_cast<std::uint8_t>(72 + beat % 4), 60);
        if (beat % 16 == 8) {
            for (std::uint8_t key : {72, 73, 74}) writer.Note(1, tick + 240, key, 60);
        } else if (beat % 7 == 0) {
            writer.Note(1, tick + 240, static_cast<std::uint8_t>(72 + beat % 3), 60);
            writer.Note(1, tick + 240, 76, 60);
        }
        if (beat % 3 == 0) writer.Note(2, tick + 120, static_cast<std::uint8_t>(84 + beat % 4), 60);
        if (beat % 40 == 4) {
            writer.Note(2, tick + 360, 84, 60);
            writer.Note(2, tick + 360, 85, 60);
        }
        if (beat % 40 == 20) {
            writer.Note(2, tick + 360, 84, 60);
            writer.Note(2, tick + 360, 86, 60);
        }
        if (beat % 5 == 0) writer.Note(2, tick + 240, static_cast<std::uint8_t>(97 + beat % 3), 60);
        if (beat % 64 == 32) {
            writer.Note(2, tick + 420, 96, 60);
            writer.Note(2, tick + 420, static_cast<std::uint8_t>(beat % 128 == 32 ? 98 : 97), 60);
        }
    }
    const std::vector<std::uint8_t> chart = com::Norv::Content::CryptoHelper::EnCryptContentFile(writer.Bytes());
    std::array<Notes, 3> layers;
    const Difficulty difficulties[3] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Advanced};
    for (int i = 0; i < 3; ++i) {
        com::Norv::Data::NoteGeneration::LoadFileContent(
            chart, difficulties[i], [&](const Notes& notes) { layers[i] = notes; }, nullptr);
    }
    return layers;
}

const std::array<Notes, 3>& Layers() {
    static const std::array<Notes, 3> layers = SongLayers();
    return layers;
}

// A game scene with three empty road splines, the runner and the builder.
struct Scene {
    Scene() : random(1) {
        GSetting::Init();
        GameObject& roads = GameObject::Create("Roads");
        run = &GameObject::Create("InfiniteRun").AddComponent<InfiniteRun>();
        for (int k = 0; k < 3; ++k) {
            run->ListSplines.emplace_back(&GameObject::Create("Spline " + std::to_string(k), &roads.transform())
                                               .AddComponent<SplineComponent>());
        }
        run->Controller = &GameObject::Create("Runner").AddComponent<RunnerController>();
        run->SetRandomSource(random);
        run->hooks.MisteryBox = [] { return std::array<bool, 3>{true, true, true}; };
        run->hooks.SetEndGamePoint = [](const CSplinePoint&) {};
        run->hooks.SetStarPosition = [](int, float) {};
        run->hooks.PrepareGamePlayDone = [] {};
    }
    // Plans the song and steps frames until its roads are built; false when they never are.
    bool Build() {
        run->StartGamePlay(Layers()[0], Layers()[1], Layers()[2]);
        for (frames = 0; frames < 30 && !run->IsRoadBuilt(); ++frames) engine.Frame(kFrame);
        return run->IsRoadBuilt();
    }

    Engine engine;
    RandomSource random;
    InfiniteRun* run = nullptr;
    int frames = 0;
};

void Quiet() { Debug::SetEchoToStderr(false); }

void BM_PlanAndBuildThreeRoads(benchmark::State& state) {
    Quiet();
    Layers();
    for (auto _ : state) {
        Scene scene;
        if (!scene.Build()) {
            state.SkipWithError("the roads were not built");
            break;
        }
        benchmark::DoNotOptimize(scene.run->listObstasclePos.size());
    }
    Scene scene;
    scene.Build();
    state.counters["obstacles"] = static_cast<double>(scene.run->listObstasclePos.size());
    state.counters["colourSegments"] = static_cast<double>(scene.run->listSwitchColor.size());
    // The build is spread over this many frames of the loading screen.
    state.counters["frames"] = scene.frames;
}
BENCHMARK(BM_PlanAndBuildThreeRoads)->Unit(benchmark::kMillisecond);

// The plan alone (trap strings, obstacles, segments, colours), on roads already built.
void BM_PlanOnly(benchmark::State& state) {
    Quiet();
    Scene scene;
    scene.Build();
    for (auto _ : state) {
        scene.run->PrepareNoteData();
        scene.run->GenerateColorTrap();
        scene.run->GenerateColor();
        benchmark::DoNotOptimize(scene.run->listObstasclePos.data());
    }
}
BENCHMARK(BM_PlanOnly)->Unit(benchmark::kMillisecond);

// One place lookup, at distances spread over the whole song.
void BM_GetCSplinePoint(benchmark::State& state) {
    Quiet();
    Scene scene;
    scene.Build();
    const float end = scene.run->endPosition;
    float distance = 50.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.run->GetCSplinePoint(false, distance, 0));
        distance += 37.0f;
        if (distance > end) distance = 50.0f;
    }
}
BENCHMARK(BM_GetCSplinePoint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
