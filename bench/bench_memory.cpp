// The memory a session takes, each measured in a fresh process so nothing else counts:
// - WholeHeadlessRoad: the game's own binary (songroad, beside this one) run headless over its
//   whole road, from the splash to its last result and home; "peak_MB" its peak resident memory,
//   against 60.
// - TwentySongsInARow: this binary started again with --songs: the first song played to its
//   result and home again, twenty times over, in one session on the virtual clock; "after_2_MB"
//   and "after_20_MB" the resident memory after the second and the last song, "growth_MB" the
//   difference (flat: near 0), "spread_after_2_MB" the spread of all songs from the second on,
//   "peak_MB" the peak.
//   build/release/bin/bench_memory
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "ProcessMemory.h"
#include "AutoPlayer.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/App.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "screens/HomeController.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSongs = 20;

std::string SelfPath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

// Runs a command line and gives its peak resident memory in MB (0 when it failed).
double PeakOf(const std::string& path, const std::vector<std::string>& args) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        ::execv(path.c_str(), argv.data());
        _exit(127);
    }
    if (child < 0) return 0.0;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void WholeHeadlessRoad(benchmark::State& state) {
    const std::string game = (fs::path(App::ExecutableDir()) / "songroad").string();
    if (!fs::exists(game)) return state.SkipWithError("songroad is not built beside the benchmarks");
    const fs::path data = fs::temp_directory_path() / "songroad-bench-memory-road";
    double peak = 0.0;
    for (auto _ : state) {
        fs::remove_all(data);
        peak = PeakOf(game, {"--headless", "--quiet", "--data-dir", data.string()});
        if (peak <= 0.0) return state.SkipWithError("the headless run failed");
    }
    fs::remove_all(data);
    state.counters["peak_MB"] = peak;
    state.counters["target_MB"] = 60.0;
}
BENCHMARK(WholeHeadlessRoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The child's side: prints "after2 after20 peak" in MB.
int TwentySongs() {
    TestDriver::Options options;
    options.setup = [](App& app) { SetUpGame(app); };
    int status = 1;
    {
        TestDriver driver(options);
        // As the headless game runs: a frame waits at most half a frame for background work.
        driver.engine().SetWorkerWait(0.5 / 60.0);
        AutoPlayer::Spawn();
        // The real start-up into the first song, then the same song again from home each time.
        if (!StepToFirstSong(driver.app())) return 1;
        double after2 = 0.0, after20 = 0.0, least = 1e9, most = 0.0;
        for (int song = 1; song <= kSongs; ++song) {
            if (song > 1) SceneManager::LoadScene("2.Game");
            if (!driver.StepUntil([] { return AutoPlayer::RunOver(); }, 600.0))
                return 2;
            SceneManager::LoadScene("1.Home");
            driver.StepUntil([] { return HomeController::Instance != nullptr; }, 10.0);
            driver.Seconds(3.0);
            const double now = StatusMegabytes("VmRSS");
            if (song == 2) after2 = now;
            if (song == kSongs) after20 = now;
            if (song >= 2) {
                least = std::min(least, now);
                most = std::max(most, now);
            }
        }
        std::printf("%.1f %.1f %.1f %.1f %.1f\n", after2, after20, least, most, StatusMegabytes("VmHWM"));
        status = 0;
    }
    TearDownGame();
    return status;
}

void TwentySongsInARow(benchmark::State& state) {
    // Put together a piece at a time: "'" + path + "'" trips a false warning of GCC 12 at -O3.
    std::string command = "'";
    command += SelfPath();
    command += "' --songs";
    double after2 = 0.0, after20 = 0.0, least = 0.0, most = 0.0, peak = 0.0;
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        if (!child) return state.SkipWithError("cannot start the session");
        const int read = std::fscanf(child, "%lf %lf %lf %lf %lf", &after2, &after20, &least, &most, &peak);
        if (pclose(child) != 0 || read != 5) return state.SkipWithError("the session did not play its songs");
    }
    state.counters["after_2_MB"] = after2;
    state.counters["after_20_MB"] = after20;
    state.counters["growth_MB"] = after20 - after2;
    // Between two songs the memory moves with what the allocator has handed back so far: the
    // spread of songs 2 to 20 says whether it only moves or grows.
    state.counters["spread_after_2_MB"] = most - least;
    state.counters["peak_MB"] = peak;
}
BENCHMARK(TwentySongsInARow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--songs") == 0) return TwentySongs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
