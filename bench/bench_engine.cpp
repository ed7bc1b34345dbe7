// The engine's frame cost with a run-sized world: many objects with components, a few sensors
// against a few hundred colliders, and sequences waiting on time.
#include <benchmark/benchmark.h>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Transform.h"

#include <vector>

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

// Two moving sensors (the ball and the collector) join the world, then frames are timed.
void RunWithTwoSensors(Engine& engine, benchmark::State& state, int objects) {
    for (int s = 0; s < 2; ++s) {
        GameObject& sensor = GameObject::Create("Sensor");
        sensor.AddComponent<Mover>();
        sensor.AddComponent<Collider>().SetSensor(true);
    }
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * objects);
}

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
    RunWithTwoSensors(engine, state, objects);
}
BENCHMARK(BM_FrameWithObjects)->Arg(100)->Arg(300)->Arg(1000);

// A component that looks at the world each frame but leaves its object where it is, as most
// road objects and interface pieces do.
class Watcher : public Component {
public:
    void Update() override { seen += transform().position().z > 0.0f ? 1 : 0; }
    int seen = 0;
};

// Objects along the road of which a fixed number move (16 movers, 2 sensors), the rest stand
// still under a few parents: the frame's cost per object must stay flat as the scene grows.
void BM_FrameFewMoving(benchmark::State& state) {
    Engine engine;
    const int objects = static_cast<int>(state.range(0));
    std::vector<Transform*> groups;
    for (int g = 0; g < 10; ++g) groups.push_back(&GameObject::Create("Group").transform());
    for (int i = 0; i < objects; ++i) {
        GameObject& o = GameObject::Create("Obstacle", groups[static_cast<size_t>(i % 10)]);
        o.transform().SetLocalPosition({static_cast<float>(i % 4) * 2.5f - 3.75f, 0, static_cast<float>(i) * 3.0f});
        o.AddComponent<Watcher>();
        o.AddComponent<Collider>().size = {1.4f, 1.4f, 1.4f};
    }
    for (int m = 0; m < 16; ++m) {
        GameObject& o = GameObject::Create("Spinner");
        o.transform().SetLocalPosition({0, 2, static_cast<float>(m) * 7.0f});
        auto& spinner = o.AddComponent<Spinner>();
        spinner.StartSequence(spinner._Blink());
    }
    RunWithTwoSensors(engine, state, objects);
}
BENCHMARK(BM_FrameFewMoving)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
