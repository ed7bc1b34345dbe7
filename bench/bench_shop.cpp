// The shop panel's costs, headless on the virtual clock (logic and layout; no drawing):
// - OpenShopPanel: the home scene's shop panel made from its template with every skin tile and
//   currency row of the shop table (pools, three tabs built), then its first frame. CPU time per
//   opening, and the longest frame's CPU time in ms against the 16.7 ms budget.
// - SwitchShopTab: one tab press and its 0.3 s slide, rebuilding the new tab's tiles; the longest
//   frame's CPU time in ms.
//   build/release/bin/bench_shop
#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "economy/ShopManager.h"
#include "platform/app/App.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Canvas.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

std::unique_ptr<TestDriver> MakeGame() {
    TestDriver::Options options;
    options.setup = [](App& app) {
        SetUpGame(app);
        app.engine().scenes().RegisterBuilder("Home", [] { GameObject::Create("Canvas").AddComponent<Canvas>(); });
    };
    auto driver = std::make_unique<TestDriver>(options);
    driver->LoadScene("Home");
    driver->Frames(2);
    return driver;
}

double TimedFrame(TestDriver& driver) {
    const auto t0 = std::chrono::steady_clock::now();
    driver.Frames(1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void OpenShopPanel(benchmark::State& state) {
    auto driver = MakeGame();
    auto prefab = Resources::LoadPrefab("Prefabs/Home/ShopPanel");
    GameObject* canvas = GameObject::Find("Canvas");
    double longest = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        GameObject* panel = prefab->Instantiate(&canvas->transform());
        driver->Frames(1);  // the panel's Start builds its tabs
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        longest = std::max(longest, ms);
        state.PauseTiming();
        GameObject::Destroy(panel);
        driver->Frames(1);
        state.ResumeTiming();
    }
    state.counters["tiles"] = static_cast<double>(GSetting::ListShopItem.size());
    state.counters["longest_frame_ms"] = longest;
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(OpenShopPanel)->Unit(benchmark::kMillisecond)->Iterations(20);

void SwitchShopTab(benchmark::State& state) {
    auto driver = MakeGame();
    auto prefab = Resources::LoadPrefab("Prefabs/Home/ShopPanel");
    prefab->Instantiate(&GameObject::Find("Canvas")->transform());
    driver->Frames(2);
    ShopManager& shop = *ShopManager::Instance;
    double longest = 0.0;
    bool ball = true;
    for (auto _ : state) {
        if (ball) shop.BtnBall_Click();
        else shop.BtnRoad_Click();
        ball = !ball;
        for (int i = 0; i < 20; ++i) longest = std::max(longest, TimedFrame(*driver));
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(SwitchShopTab)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
