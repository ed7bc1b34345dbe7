// The screen service's costs, headless on the virtual clock (logic and layout; no drawing):
// - SceneSwitch: one switch through UISupport.LoadLevel, from the request until the loading screen
//   has gone, to a bare scene and to the game scene (which builds its road behind the screen).
//   Counters: frames beyond the two 0.5 s fades (30 frames each at 60 per second), and the longest
//   frame's CPU time in ms against the 16.7 ms budget.
// - OpenPopup: creating a popup from its template and opening it (UISupport.ShowPopup), CPU time.
//   build/release/bin/bench_screens
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/App.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Image.h"
#include "services/UISupport.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kFadeFrames = 60;  // 0.5 s in and 0.5 s out

// Tells the service it arrived, as every scene does when it is ready.
class Arrival : public Component {
public:
    void Start() override {
        if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevelDone();
    }
};

std::unique_ptr<TestDriver> MakeGame() {
    TestDriver::Options options;
    options.setup = [](App& app) {
        SetUpGame(app);
        app.engine().scenes().RegisterBuilder("1.Home", [] { GameObject::Create("Home").AddComponent<Arrival>(); });
    };
    auto driver = std::make_unique<TestDriver>(options);
    PrepareFirstSong(driver->app());
    return driver;
}

void SceneSwitch(benchmark::State& state) {
    const std::string scene = state.range(0) == 0 ? "1.Home" : "2.Game";
    auto driver = MakeGame();
    UISupport& ui = *UISupport::Instance;
    double longest = 0.0;
    long long frames = 0;
    long long switches = 0;
    for (auto _ : state) {
        ui.LoadLevel(scene);
        int n = 0;
        const auto covered = [&] { return ui.currBackground && ui.currBackground->gameObject().activeSelf(); };
        do {
            const auto t0 = std::chrono::steady_clock::now();
            driver->Frames(1);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            longest = std::max(longest, ms);
            ++n;
        } while ((covered() || ui.isSwitching()) && n < 6000);
        frames += n;
        ++switches;
    }
    state.counters["extra_frames"] = static_cast<double>(frames) / static_cast<double>(switches) - kFadeFrames;
    state.counters["longest_frame_ms"] = longest;
    state.counters["budget_ms"] = kBudgetMs;
    GSetting::ListSong.clear();
}
BENCHMARK(SceneSwitch)->Arg(0)->Arg(1)->ArgName("game")->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenPopup(benchmark::State& state) {
    auto driver = MakeGame();
    driver->LoadScene("1.Home");
    UISupport& ui = *UISupport::Instance;
    const char* names[] = {"RateUs", "PauseGame", "Credit"};
    const std::string name = names[state.range(0)];
    for (auto _ : state) {
        ui.ShowPopup(name, 0.0f);
        state.PauseTiming();
        ui.isPausePopupShow = false;
        GameObject* popup = ui.popupParent->transform().Find(name + "(Clone)") ? &ui.popupParent->transform().Find(name + "(Clone)")->gameObject() : nullptr;
        if (popup) GameObject::Destroy(popup);
        driver->Frames(1);
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = kBudgetMs;
    GSetting::ListSong.clear();
}
BENCHMARK(OpenPopup)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
