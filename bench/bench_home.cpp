// The home screen's song list with a catalogue of 200 songs: the CPU time of building the list
// (40 pooled rows initialised from the catalogue) against the 16.7 ms frame budget, with the
// longest build as a counter, and the list scrolled frame by frame (rows built as they come into
// view, the interface laid out and turned into draw items on the null renderer), counting the
// texts rendered per frame: a text that did not change is never rendered again.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/ui/UIRenderer.h"
#include "screens/HomeController.h"

namespace {

std::vector<Song> Catalogue(int count) {
    std::vector<Song> songs;
    const Currency kinds[] = {Currency::NONE, Currency::GOLD, Currency::DIAMOND, Currency::ADS, Currency::STAR};
    for (int i = 0; i < count; ++i) {
        Song s;
        s.Level = i;
        s.Path = "song_" + std::to_string(i) + ".mp3";
        s.Name = "Song number " + std::to_string(i);
        s.PriceType = kinds[i % 5];
        s.Price = 100 + i;
        s.TryPlay = i % 2 == 0;
        songs.push_back(s);
    }
    return songs;
}

struct Home {
    Home() {
        TestDriver::Options options;
        options.setup = [](App& app) { SetUpGame(app); };
        driver = std::make_unique<TestDriver>(options);
        driver->LoadScene("1.Home");
        driver->Frames(3);
        home = HomeController::Instance.get();
        GSetting::ListSong = Catalogue(200);
    }
    ~Home() { GSetting::ListSong.clear(); }
    std::unique_ptr<TestDriver> driver;
    HomeController* home = nullptr;
};

void BM_BuildHomeList(benchmark::State& state) {
    Home screen;
    double longest = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        screen.home->LoadSong(false);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, ms);
    }
    state.counters["longestMs"] = longest;
    state.counters["budgetMs"] = 1000.0 / 60.0;
    state.counters["rows"] = static_cast<double>(screen.home->allSongItem.size());
}
BENCHMARK(BM_BuildHomeList)->Unit(benchmark::kMillisecond);

void BM_ScrollHomeList(benchmark::State& state) {
    Home screen;
    screen.home->LoadSong(false);
    std::unique_ptr<Renderer> renderer = Renderer::CreateNull();
    UIRenderer ui;
    RectTransform* content = screen.home->contents.get();
    ui.Render(screen.driver->engine(), *renderer, 1080, 1920);
    TextRasterizer::Shared().ResetStats();
    const float top = content->anchoredPosition().y;
    const float bottom = top + screen.home->levelListHeight - 1620.0f;
    float y = top;
    std::int64_t frames = 0;
    double longest = 0.0;
    for (auto _ : state) {
        // 12 canvas units a frame down the list, back to the top at its end.
        y = y + 12.0f > bottom ? top : y + 12.0f;
        const auto start = std::chrono::steady_clock::now();
        content->SetAnchoredPosition({0.0f, y});
        screen.home->ScrollMoved(0.0f);
        screen.driver->Frames(1);
        ui.Render(screen.driver->engine(), *renderer, 1080, 1920);
        longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++frames;
    }
    const auto& text = TextRasterizer::Shared().stats();
    state.counters["textRendersPerFrame"] = static_cast<double>(text.renders) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["rows"] = static_cast<double>(screen.home->allSongItem.size());
    state.counters["longestMs"] = longest;
}
BENCHMARK(BM_ScrollHomeList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
