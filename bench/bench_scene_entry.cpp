// A scene's entry as a player sees it in a window, with the real assets: the frame that builds
// "1.Home" or "2.Game" and the frames after it, drawn by the GLES renderer (run it under Xvfb, or
// with SDL_VIDEODRIVER=offscreen, on Mesa's software GL):
//   xvfb-run -a build/release/bin/bench_scene_entry
// SceneEntry's counters (medians over the iterations): "first_frame_ms", the frame that builds the scene;
// "longest_frame_ms", the longest of its first 120 frames (the pictures' uploads land in them);
// both as the app counts a frame (everything the main thread does but the clock's pacing wait),
// against "budget_ms", 33 ms. Skipped where no window can be opened.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/RemoteCfg.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "screens/HomeController.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBudgetMs = 1000.0 / 30.0;
constexpr int kFramesWatched = 120;
constexpr double kStartWaitsSeconds = 4.5 + 3.8;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void SceneEntry(benchmark::State& state) {
    const std::string scene = state.range(0) == 0 ? "1.Home" : "2.Game";
    std::vector<double> first, longest;
    for (auto _ : state) {
        const fs::path data = fs::temp_directory_path() / "songroad-bench-scene-entry";
        fs::remove_all(data);
        AppOptions options;
        options.quiet = true;
        options.dataDir = data.string();
        options.assetsDir = (fs::path(App::ExecutableDir()) / "assets").string();
        options.server = "http://127.0.0.1:9/";
        options.startScene.clear();
        {
            App app(options);
            if (!app.Init()) return state.SkipWithError("the app could not start");
            if (app.headless()) return state.SkipWithError("no window can be opened here");
            SetUpGame(app);
            if (!PrepareFirstSong(app)) return state.SkipWithError("no first song");
            // The window, its context and the interface's first drawing are made before the scene comes.
            for (int i = 0; i < 10; ++i) app.Step();
            SceneManager::LoadScene(scene);
            double worst = 0.0;
            for (int i = 0; i < kFramesWatched; ++i) {
                app.Step();
                if (i == 0) first.push_back(app.lastFrameMs());
                worst = std::max(worst, app.lastFrameMs());
            }
            longest.push_back(worst);
        }
        TearDownGame();
        GSetting::ListSong.clear();
        fs::remove_all(data);
    }
    state.counters["first_frame_ms"] = Median(first);
    state.counters["longest_frame_ms"] = Median(longest);
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(SceneEntry)->Arg(0)->Arg(1)->ArgName("game")->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A later start in a window, from the splash to home, the configuration table reporting at once
// (no 10 s wait for it): "first_frame_ms", from making the app to the end of its first frame;
// "home_beyond_waits_ms", the way to home in wall time beyond the start's own waits (the
// splash's 4.5 s and the loading animation's 3.8 s); both against 100 ms.
void StartUpInAWindow(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / "songroad-bench-window-start";
    fs::remove_all(data);
    std::vector<double> first, beyond;
    bool firstStart = true;
    for (auto _ : state) {
        do {
            AppOptions options;
            options.quiet = true;
            options.dataDir = data.string();
            options.assetsDir = (fs::path(App::ExecutableDir()) / "assets").string();
            options.server = "http://127.0.0.1:9/";
            options.startScene = "Splash";
            const auto began = std::chrono::steady_clock::now();
            {
                App app(options);
                if (!app.Init()) return state.SkipWithError("the app could not start");
                if (app.headless()) return state.SkipWithError("no window can be opened here");
                SetUpGame(app);
                app.Start();
                app.Step();
                const double firstMs =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
                const std::string goal = firstStart ? "2.Game" : "1.Home";
                for (int i = 0; i < 60 * 60; ++i) {
                    if (RemoteCfg* cfg = RemoteCfg::instance.get(); cfg && !RemoteCfg::loaded) cfg->isEndLoad = true;
                    if (app.engine().scenes().activeScene() == goal && (firstStart || HomeController::Instance)) break;
                    app.Step();
                }
                if (!firstStart) {
                    first.push_back(firstMs);
                    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                    beyond.push_back((wall - kStartWaitsSeconds) * 1000.0);
                }
            }
            TearDownGame();
            GSetting::ListSong.clear();
        } while (std::exchange(firstStart, false));
    }
    fs::remove_all(data);
    state.counters["first_frame_ms"] = Median(first);
    state.counters["home_beyond_waits_ms"] = Median(beyond);
    state.counters["target_ms"] = 100.0;
}
BENCHMARK(StartUpInAWindow)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
