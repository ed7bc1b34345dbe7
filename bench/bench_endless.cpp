// A frame of the first song's run in endless round 5 (the road, the jumps and the music at twice
// the first pass's rate), as the game plays it headless (virtual clock, virtual sound device, null
// renderer): the CPU time of one whole frame at the densest stretch of the song, against the
// 16.7 ms a frame has at 60 fps. Rounds 1 to 4 are cut short (the song's end brought forward) so
// that the fifth comes soon; the fifth runs the whole plan.
#include <memory>

#include <benchmark/benchmark.h>

#include "DensestStretch.h"
#include "AutoPlayer.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/GameObject.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr float kWindow = 5.0f;  // seconds of song the densest stretch is counted over
constexpr int kRound = 5;


void BM_EndlessRound5FrameAtDensestStretch(benchmark::State& state) {
    const bool endlessOff = GSetting::IsDisableEndlessMode;
    const bool godMode = GSetting::IsGodMode;
    TestDriver::Options options;
    options.setup = [](App& app) { SetUpGame(app); };
    auto driver = std::make_unique<TestDriver>(options);
    const auto fail = [&](const char* why) {
        driver.reset();
        GSetting::ListSong.clear();
        GSetting::IsDisableEndlessMode = endlessOff;
        GSetting::IsGodMode = godMode;
        state.SkipWithError(why);
    };
    if (!StepToFirstSong(driver->app())) return fail("no first song");
    // Endless rounds on from the road build; at twice the rate the steering is not the matter,
    // so the ball cannot die.
    GSetting::IsDisableEndlessMode = false;
    GSetting::IsGodMode = true;
    GameObject& o = GameObject::Create("AutoPlayer");
    o.engine().DontDestroyOnLoad(o);
    o.AddComponent<AutoPlayer>();
    if (!driver->StepUntil([] { return InfiniteRun::Instance && InfiniteRun::Instance->IsRoadBuilt(); }, 30.0)) {
        return fail("the road was not built");
    }
    InfiniteRun& run = *InfiniteRun::Instance;
    const float songEnd = run.endPosition;
    run.endPosition = 50.0f + 2.0f * 75.0f;
    if (!driver->StepUntil([&] { return run.currSpeedStep == kRound && GameController::Instance->isPlaying; }, 120.0)) {
        return fail("round 5 did not come");
    }
    run.endPosition = songEnd;
    const Stretch stretch = DensestStretch(run, kWindow);
    const float start = stretch.distance;
    const int obstacles = stretch.obstacles;
    if (!driver->StepUntil([&] { return run.currPosition >= start && GameController::Instance->isPlaying; }, 200.0)) {
        return fail("the densest stretch was not reached in round 5");
    }
    for (auto _ : state) driver->Frames(1);
    state.counters["stretch_at"] = start;
    state.counters["round"] = run.currSpeedStep;
    state.counters["rate"] = run.RoundRate();
    state.counters["obstacles_in_5s"] = obstacles;
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.SetLabel("one frame of round 5 vs the 16.7 ms budget");
    driver.reset();
    GSetting::ListSong.clear();
    GSetting::IsDisableEndlessMode = endlessOff;
    GSetting::IsGodMode = godMode;
}
// 150 frames are the 5 s stretch of song at twice its rate, at 60 fps.
BENCHMARK(BM_EndlessRound5FrameAtDensestStretch)->Iterations(150)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
