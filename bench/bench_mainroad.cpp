// The road around the run, as the game walks it headless:
// - start-up to the home scene on the virtual clock: the wall time of all its frames, which is our
//   work alone (its waits cost only frames), against 100 ms;
// - a song's two files from a local mirror through the web client, polled once a frame: the wall
//   time against curl fetching the same two files (counter "vsCurl", to stay at or below 1.2) and
//   the longest poll of a frame (counter "longestPollMs", against 16.7).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "../tests/platform/MirrorServer.h"
#include "SongroadGame.h"
#include "data/RemoteCfg.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/WebClient.h"
#include "screens/HomeController.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_StartUpToHome(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / "songroad-bench-startup";
    fs::remove_all(data);
    auto session = [&](bool first) {
        TestDriver::Options options;
        options.setup = [](App& app) { SetUpGame(app); };
        options.dataDir = data.string();
        options.keepDataDir = true;
        auto driver = std::make_unique<TestDriver>(options);
        if (first) {
            StepToFirstSong(driver->app());
        } else {
            driver->engine().scenes().RequestLoad("0.Init");
            driver->engine().scenes().ProcessPending();
            const auto start = Clock::now();
            driver->StepUntil([] { return HomeController::Instance != nullptr; }, 30.0);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        driver.reset();
        TearDownGame();
    };
    session(true);  // the first start; every measured one is a later start that goes home
    for (auto _ : state) session(false);
    fs::remove_all(data);
}
BENCHMARK(BM_StartUpToHome)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DownloadSongFromLocalMirror(benchmark::State& state) {
    enginetest::MirrorServer server(std::string(SONGROAD_SOURCE_DIR) + "/mirror");
    if (!server.running()) {
        state.SkipWithError("the local mirror did not start");
        return;
    }
    const std::string music = server.base() + "ok/Song/ode_to_joy.mp3";
    const std::string chart = server.base() + "ok/Song/ode_to_joy.bin";
    double ours = 0.0;
    double longest = 0.0;
    int runs = 0;
    for (auto _ : state) {
        WebClient client;
        const auto start = Clock::now();
        for (const std::string& url : {music, chart}) {
            auto request = client.Get(url);
            while (!request->IsDone()) {
                const auto frame = Clock::now();
                client.Poll(0.0);
                longest = std::max(longest, Ms(Clock::now() - frame));
            }
            benchmark::DoNotOptimize(request->body().size());
        }
        ours += Ms(Clock::now() - start);
        ++runs;
    }
    const std::string command = "curl -s -o /dev/null -o /dev/null '" + music + "' '" + chart + "'";
    double curl = 0.0;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed");
            return;
        }
        curl += Ms(Clock::now() - start);
    }
    state.counters["oursMs"] = ours / runs;
    state.counters["curlMs"] = curl / runs;
    state.counters["vsCurl"] = curl > 0.0 ? ours / curl : 0.0;
    state.counters["longestPollMs"] = longest;
}
BENCHMARK(BM_DownloadSongFromLocalMirror)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
