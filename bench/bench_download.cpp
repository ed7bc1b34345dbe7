// A song download through the game's web client against curl on the same local server (the
// test mirror on 127.0.0.1), for a 1.9 MB and a 50 MB song file.
//   build/release/bin/bench_download
// The client is driven as a window drives it: one Poll a frame at 60 frames a second, the frame's
// rest slept away. "ratio" is the client's time, from the request to the body in hand on the main
// thread, over curl's (the whole `curl -s -o /dev/null` process, best of five); "frame_ratio" is
// the same over curl's time rounded up to whole frames, the soonest any frame loop could hand
// curl's result over (a download that ends within a frame is seen at the next one).
// "poll_ms_max" is the longest a Poll kept the main thread, and "end_frame_ms" the main thread's
// work in the frame the download ends: the hand-over, and the body passed to a worker that
// writes and syncs it, as the downloader does.
#include "../tests/platform/MirrorServer.h"
#include "platform/engine/Workers.h"
#include "platform/net/WebClient.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60.0;

// The mirror folder with the two song files, made once.
struct Mirror {
    fs::path root = fs::temp_directory_path() / ("songroad_bench_download_" + std::to_string(::getpid()));
    std::unique_ptr<enginetest::MirrorServer> server;
    Mirror() {
        fs::create_directories(root / "Song");
        for (const auto& [name, bytes] : {std::pair{"small.mp3", 1900000}, std::pair{"large.mp3", 50000000}}) {
            std::string body(static_cast<std::size_t>(bytes), '\0');
            for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 131) >> 7);
            std::ofstream(root / "Song" / name, std::ios::binary).write(body.data(), static_cast<std::streamsize>(body.size()));
        }
        server = std::make_unique<enginetest::MirrorServer>(root.string());
    }
    ~Mirror() {
        server.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string Url(const char* name) const { return server->base() + "ok/Song/" + name; }
};

Mirror& TheMirror() {
    static Mirror mirror;
    return mirror;
}

const char* FileOf(const benchmark::State& state) { return state.range(0) == 0 ? "small.mp3" : "large.mp3"; }

double CurlSeconds(const std::string& url) {
    const char* argv[] = {"curl", "-s", "-o", "/dev/null", url.c_str(), nullptr};
    const auto began = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1.0;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return std::chrono::duration<double>(Clock::now() - began).count();
}

// The best of a few curl runs, the yardstick for one file.
double CurlBest(const std::string& url) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) best = std::min(best, CurlSeconds(url));
    return best;
}

void BM_CurlDownload(benchmark::State& state) {
    const std::string url = TheMirror().Url(FileOf(state));
    for (auto _ : state) {
        const double seconds = CurlSeconds(url);
        if (seconds < 0) {
            state.SkipWithError("curl cannot be started");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_ClientDownload(benchmark::State& state) {
    const std::string url = TheMirror().Url(FileOf(state));
    const double curl = CurlBest(url);
    WebClient client;
    Workers workers(1);
    const std::string copy = (TheMirror().root / "copy.part").string();
    double pollMax = 0.0;
    double endFrame = 0.0;
    double total = 0.0;
    for (auto _ : state) {
        const auto began = Clock::now();
        auto request = client.Get(url);
        auto frame = began;
        Workers::Job<bool> write;
        while (!request->IsDone()) {
            const auto before = Clock::now();
            client.Poll();
            if (request->IsDone()) {
                // What the downloader does on the main thread when a file has come: hand it on.
                write = workers.Run<bool>([copy, body = request->TakeBody()](const Workers::StopFlag&) {
                    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                    if (fd < 0) return false;
                    const bool ok = ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
                    ::fsync(fd);
                    ::close(fd);
                    return ok;
                });
                endFrame = std::max(endFrame, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                break;
            }
            pollMax = std::max(pollMax, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            frame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
            std::this_thread::sleep_until(frame);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (request->failed()) {
            state.SkipWithError(request->error().c_str());
            return;
        }
        workers.WaitIdle(-1.0);
    }
    state.counters["curl_ms"] = curl * 1000.0;
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = mean / curl;
    state.counters["frame_ratio"] = mean / (std::ceil(curl / kFrameSeconds) * kFrameSeconds);
    state.counters["poll_ms_max"] = pollMax;
    state.counters["end_frame_ms"] = endFrame;
}

} // namespace

BENCHMARK(BM_CurlDownload)->Arg(0)->Arg(1)->ArgName("large")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ClientDownload)->Arg(0)->Arg(1)->ArgName("large")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
