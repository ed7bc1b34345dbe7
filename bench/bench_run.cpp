// The run of the first song as the game plays it headless (virtual clock, virtual sound device,
// null renderer): the CPU time of one whole frame (input, fixed steps, updates, spawning, contacts,
// the draw walk) at the densest stretch of the song, against the 16.7 ms a frame has at 60 fps;
// and the drift between the run's fixed-step clock and the music's position over the whole song,
// which must stay within one fixed step (20 ms).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "DensestStretch.h"
#include "FirstSongRun.h"
#include "AutoPlayer.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "services/SuperpoweredSDK.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr float kWindow = 5.0f;  // seconds of song the densest stretch is counted over


void BM_RunFrameAtDensestStretch(benchmark::State& state) {
    FirstSongRun run(true);
    InfiniteRun* road = InfiniteRun::Instance.get();
    if (!run.ok || !road) {
        state.SkipWithError("the first song's run did not start");
        return;
    }
    const Stretch stretch = DensestStretch(*road, kWindow);
    const float start = stretch.time;
    const int obstacles = stretch.obstacles;
    // The stretch's objects are spawned a render distance ahead, so the frames from its start on
    // carry them all.
    run.driver->StepUntil([&] { return road->positionTimer >= start; }, 200.0);
    const long long first = run.driver->app().framesRun();
    for (auto _ : state) run.driver->Frames(1);
    state.counters["obstacles_in_5s"] = obstacles;
    state.counters["stretch_start_s"] = start;
    state.counters["frames"] = static_cast<double>(run.driver->app().framesRun() - first);
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.SetLabel("one frame vs the 16.7 ms budget");
}
// 300 frames are the 5 s stretch at 60 fps; a run is played once, so the iterations are fixed.
BENCHMARK(BM_RunFrameAtDensestStretch)->Iterations(300)->Unit(benchmark::kMillisecond);

// The main thread's own CPU time so far, in ms: what a frame cost it, whether or not a loaded
// machine let it run all the while.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The longest frame, in wall time, of the game scene from the frame that loads it to the run's
// first touch: the music decode, the pictures' decode and the saves around the run's start must
// not land in one. "longest_frame_cpu_ms_median" is the main thread's CPU time in its costliest
// frame (the wall time also holds the wait for the workers, at most half a frame, and any time
// the machine gave to others).
void BM_GameSceneLongestFrame(benchmark::State& state) {
    std::vector<double> longest, longestCpu;
    long long frames = 0, at = 0;
    for (auto _ : state) {
        TestDriver::Options options;
        options.setup = [](App& app) { SetUpGame(app); };
        auto driver = std::make_unique<TestDriver>(options);
        // As the headless game runs (not as tests do): a frame waits at most half a frame for
        // background work.
        driver->engine().SetWorkerWait(0.5 / 60.0);
        if (!PrepareFirstSong(driver->app())) return state.SkipWithError("no first song");
        AutoPlayer::Spawn();
        SceneManager::LoadScene("2.Game");
        const long long first = driver->app().framesRun();
        bool started = false;
        double worst = 0.0, worstCpu = 0.0;
        for (int i = 0; i < 60 * 60 && !started; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const double cpu0 = ThreadCpuMs();
            driver->Frames(1);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worstCpu = std::max(worstCpu, ThreadCpuMs() - cpu0);
            if (ms > worst) {
                worst = ms;
                at = i + 1;
            }
            started = GameController::Instance && GameController::Instance->isPlaying;
        }
        longest.push_back(worst);
        longestCpu.push_back(worstCpu);
        frames = driver->app().framesRun() - first;
        driver.reset();
        GSetting::ListSong.clear();
        if (!started) return state.SkipWithError("the run did not start");
    }
    std::sort(longest.begin(), longest.end());
    state.counters["longest_frame_ms_median"] = longest[longest.size() / 2];
    state.counters["longest_frame_ms_max"] = longest.back();
    std::sort(longestCpu.begin(), longestCpu.end());
    state.counters["longest_frame_cpu_ms_median"] = longestCpu[longestCpu.size() / 2];
    state.counters["longest_at_frame"] = static_cast<double>(at);
    state.counters["frames_to_first_touch"] = static_cast<double>(frames);
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.SetLabel("longest frame from the scene load to the first touch");
}
BENCHMARK(BM_GameSceneLongestFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunClockDriftOverTheSong(benchmark::State& state) {
    double worst = 0.0;
    double last = 0.0;
    for (auto _ : state) {
        // The ball never dies, so the clock runs to the song's end; the driver steers, which also
        // takes the first play's tutorial stops (without it the run halts at the first one).
        const bool godMode = GSetting::IsGodMode;
        GSetting::IsGodMode = true;
        FirstSongRun run(true);
        const InfiniteRun* road = InfiniteRun::Instance.get();
        const SuperpoweredSDK* music = SuperpoweredSDK::Instance.get();
        if (!run.ok || !road || !music) {
            GSetting::IsGodMode = godMode;
            state.SkipWithError("the first song's run did not start");
            return;
        }
        // Once the music plays, the run clock and the music position are read after each frame,
        // as the frame leaves them.
        run.driver->StepUntil(
            [&] {
                if (music->IsPlaying() && road->positionTimer > 0.0f) {
                    worst = std::max(worst, std::abs(static_cast<double>(road->positionTimer - music->GetPosition())));
                }
                last = road->positionTimer;
                return AutoPlayer::RunOver() || !GameController::Instance->isPlaying;
            },
            200.0);
        GSetting::IsGodMode = godMode;
    }
    state.counters["max_drift_ms"] = worst * 1000.0;
    state.counters["fixed_step_ms"] = Time::fixedDeltaTime() * 1000.0;
    state.counters["within_one_step"] = worst <= Time::fixedDeltaTime() + 1e-6 ? 1.0 : 0.0;
    state.counters["played_s"] = last;
    state.SetLabel("run clock vs music position, whole song");
}
BENCHMARK(BM_RunClockDriftOverTheSong)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
