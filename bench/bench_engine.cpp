// The engine's frame cost with a run-sized world: many objects with components, a few sensors
// against a few hundred colliders, and sequences waiting on time.
#include <benchmark/benchmark.h>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"

namespace {

class Spinner : public Component {
public:
    void Update() override { transform().Rotate({0, 1, 0}); }
    Sequence _Blink() {
        for (;;) {
            co_await WaitForSeconds(0.2f);
            ++blinks;
        }
    }
    int blinks = 0;
};

class Mover : public Component {
public:
    void FixedUpdate() override { transform().Translate({0, 0, 1.5f}); }
};

void BM_FrameWithObjects(benchmark::State& state) {
    Engine engine;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        GameObject& o = GameObject::Create("Obstacle");
        o.transform().SetLocalPosition({static_cast<float>(i % 4) * 2.5f - 3.75f, 0, static_cast<float>(i) * 3.0f});
        auto& spinner = o.AddComponent<Spinner>();
        if (i % 10 == 0) spinner.StartSequence(spinner._Blink());
        o.AddComponent<Collider>().size = {1.4f, 1.4f, 1.4f};
    }
    for (int s = 0; s < 2; ++s) {
        GameObject& sensor = GameObject::Create("Sensor");
        sensor.AddComponent<Mover>();
        sensor.AddComponent<Collider>().SetSensor(true);
    }
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FrameWithObjects)->Arg(100)->Arg(300)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
