// A frame of the first song's run in endless round 5 (the road, the jumps and the music at twice
// the first pass's rate), as the game plays it headless (virtual clock, virtual sound device, null
// renderer): the CPU time of one whole frame at the densest stretch of the song, against the
// 16.7 ms a frame has at 60 fps. Rounds 1 to 4 are cut short (the song's end brought forward) so
// that the fifth comes soon; the fifth runs the whole plan.
#include <benchmark/benchmark.h>

#include "DensestStretch.h"
#include "FirstSongRun.h"
#include "core/GSetting.h"
#include "platform/app/TestDriver.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr float kWindow = 5.0f;  // seconds of song the densest stretch is counted over
constexpr int kRound = 5;

// The endless and god-mode switches as they were, put back once the run has gone.
struct KeptFlags {
    bool endlessOff = GSetting::IsDisableEndlessMode;
    bool godMode = GSetting::IsGodMode;
    ~KeptFlags() {
        GSetting::IsDisableEndlessMode = endlessOff;
        GSetting::IsGodMode = godMode;
    }
};

void BM_EndlessRound5FrameAtDensestStretch(benchmark::State& state) {
    const KeptFlags kept;
    // Endless rounds on from the road build; at twice the rate the steering is not the matter,
    // so the ball cannot die.
    const FirstSongRun first(true, [] {
        GSetting::IsDisableEndlessMode = false;
        GSetting::IsGodMode = true;
    }, [] { return InfiniteRun::Instance && InfiniteRun::Instance->IsRoadBuilt(); });
    if (!first.inGame) return state.SkipWithError("no first song");
    if (!first.ok) return state.SkipWithError("the road was not built");
    TestDriver& driver = *first.driver;
    InfiniteRun& run = *InfiniteRun::Instance;
    const float songEnd = run.endPosition;
    run.endPosition = 50.0f + 2.0f * 75.0f;
    if (!driver.StepUntil([&] { return run.currSpeedStep == kRound && GameController::Instance->isPlaying; }, 120.0)) {
        return state.SkipWithError("round 5 did not come");
    }
    run.endPosition = songEnd;
    const Stretch stretch = DensestStretch(run, kWindow);
    const float start = stretch.distance;
    const int obstacles = stretch.obstacles;
    if (!driver.StepUntil([&] { return run.currPosition >= start && GameController::Instance->isPlaying; }, 200.0)) {
        return state.SkipWithError("the densest stretch was not reached in round 5");
    }
    for (auto _ : state) driver.Frames(1);
    state.counters["stretch_at"] = start;
    state.counters["round"] = run.currSpeedStep;
    state.counters["rate"] = run.RoundRate();
    state.counters["obstacles_in_5s"] = obstacles;
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.SetLabel("one frame of round 5 vs the 16.7 ms budget");
}
// 150 frames are the 5 s stretch of song at twice its rate, at 60 fps.
BENCHMARK(BM_EndlessRound5FrameAtDensestStretch)->Iterations(150)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
