// Interface cost of a song-list screen: 40 rows in a masked scroll view, each a sliced background, an
// icon, a name, a score and a play button with its label (240 graphics, 120 texts). Measures the CPU
// time of a frame's layout pass plus turning the canvas into draw items (the renderer itself is the
// null one), with the list still, with the list scrolling (every row moves), and with one score text
// changing every frame, and with every row drawn (no mask). Counters: graphics, batches, and text renders and cache hits per frame; an
// unchanged text is never rendered again.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RegisterUIComponents.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/ui/UIRenderer.h"

namespace {

constexpr const char* kScreen = R"({"name": "Home", "rect": {"stretch": true},
  "children": [{"name": "List", "rect": {"stretch": true, "offsetMin": [40, 200], "offsetMax": [-40, -300]},
    "components": [{"type": "Image", "sprite": "ui/rounded_rect", "sliced": true}, {"type": "Mask"},
                   {"type": "ScrollRect", "content": "@List/Content"}],
    "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 0]},
                  "components": [{"type": "VerticalLayoutGroup", "spacing": 10, "fitHeight": true}]}]}]})";

constexpr const char* kRow = R"({"name": "Row", "rect": {"size": [0, 180]},
  "components": [{"type": "Image", "sprite": "ui/bg_popup", "sliced": true}],
  "children": [
    {"name": "Icon", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "size": [120, 120], "anchoredPosition": [90, 0]},
     "components": [{"type": "Image", "sprite": "ui/icon_star"}]},
    {"name": "Name", "rect": {"stretch": true, "offsetMin": [180, 90], "offsetMax": [-260, -10]},
     "components": [{"type": "Text", "size": 48, "alignment": "MiddleLeft"}]},
    {"name": "Score", "rect": {"stretch": true, "offsetMin": [180, 10], "offsetMax": [-260, -90]},
     "components": [{"type": "Text", "size": 36, "alignment": "MiddleLeft"}]},
    {"name": "BtnPlay", "rect": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "size": [220, 120], "anchoredPosition": [-130, 0]},
     "components": [{"type": "Image", "sprite": "ui/btn_green", "sliced": true}, {"type": "Button"}],
     "children": [{"name": "Label", "rect": {"stretch": true}, "components": [{"type": "Text", "text": "PLAY", "size": 44, "alignment": "MiddleCenter"}]}]}]})";

struct ListScreen {
    ListScreen() {
        Screen::SetSize(1080, 1920);
        engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
        RegisterUIComponents(engine.registry());
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject* home = Prefab::Parse(kScreen, "Home")->Instantiate(&canvas.transform());
        Transform* content = home->transform().Find("List/Content");
        auto row = Prefab::Parse(kRow, "Row");
        for (int i = 0; i < 40; ++i) {
            GameObject* r = row->Instantiate(content);
            r->transform().Find("Name")->gameObject().GetComponent<Text>()->SetText("Song number " + std::to_string(i + 1));
            r->transform().Find("Score")->gameObject().GetComponent<Text>()->SetText("Best " + std::to_string(1000 * i));
            if (i == 0) firstScore = r->transform().Find("Score")->gameObject().GetComponent<Text>();
        }
        scroll = home->transform().Find("List")->gameObject().GetComponent<ScrollRect>();
        engine.Frame(1.0 / 60.0);
        ui.Render(engine, *renderer, 1080, 1920);  // renders every text once
    }
    Engine engine;
    std::unique_ptr<Renderer> renderer = Renderer::CreateNull();
    UIRenderer ui;
    ScrollRect* scroll = nullptr;
    Text* firstScore = nullptr;
};

// AllRowsDrawn turns the list's mask off, so all 40 rows are turned into draw items, not only those in view.
enum class Motion { Still, Scrolling, ChangingText, AllRowsDrawn };

void Report(benchmark::State& state, ListScreen& screen) {
    const auto& text = TextRasterizer::Shared().stats();
    const double frames = static_cast<double>(state.iterations());
    state.counters["graphics"] = static_cast<double>(screen.ui.stats().graphics);
    state.counters["batches"] = static_cast<double>(screen.ui.stats().batches);
    state.counters["text_renders_per_frame"] = static_cast<double>(text.renders) / frames;
    state.counters["text_hits_per_frame"] = static_cast<double>(text.hits) / frames;
}

void BM_ListScreenFrame(benchmark::State& state) {
    const auto motion = static_cast<Motion>(state.range(0));
    ListScreen screen;
    if (motion == Motion::AllRowsDrawn) {
        screen.scroll->GetComponent<Mask>()->SetEnabled(false);
        screen.ui.Render(screen.engine, *screen.renderer, 1080, 1920);  // the rows out of view render their texts once
    }
    TextRasterizer::Shared().ResetStats();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        if (motion == Motion::Scrolling) screen.scroll->SetVerticalNormalizedPosition(0.5f + 0.5f * static_cast<float>(frame % 60) / 60.0f);
        if (motion == Motion::ChangingText) screen.firstScore->SetText("Best " + std::to_string(frame));
        screen.ui.Render(screen.engine, *screen.renderer, 1080, 1920);
        benchmark::DoNotOptimize(screen.ui.items().data());
    }
    Report(state, screen);
}
BENCHMARK(BM_ListScreenFrame)->Arg(static_cast<int>(Motion::Still))->Arg(static_cast<int>(Motion::Scrolling))
    ->Arg(static_cast<int>(Motion::ChangingText))->Arg(static_cast<int>(Motion::AllRowsDrawn))->ArgName("motion")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
