// What a committed-at-once preference write costs (a run ends with a burst of counter and score
// writes), next to a read, which comes from memory.
#include "platform/store/PrefStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

std::string BenchFile() {
    const auto path = std::filesystem::temp_directory_path() / ("songroad_bench_prefs_" + std::to_string(::getpid()) + ".db");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

void BM_PrefSetInt(benchmark::State& state) {
    const std::string file = BenchFile();
    {
        PrefStore store = PrefStore::Open(file);
        int i = 0;
        for (auto _ : state) store.SetInt("achi-PLAY_COUNT", ++i);
        store.Save();
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
}
BENCHMARK(BM_PrefSetInt);

void BM_PrefGetInt(benchmark::State& state) {
    PrefStore store = PrefStore::InMemory();
    store.SetInt("PlayerGold", 150);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("PlayerGold"));
}
BENCHMARK(BM_PrefGetInt);

} // namespace

BENCHMARK_MAIN();
