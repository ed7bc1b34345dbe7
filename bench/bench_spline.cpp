// Cost of the spline kit at the size of a run: the three roads of a 4-minute song (about 18,000
// road units), each laid as a road builder lays it (a point every ~240 units, turned at random,
// every point an orientation anchor) and extruded in three sections.
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/spline/Spline.h"
#include "platform/spline/SplineMeshGenerator.h"

namespace {

constexpr float kSpeed = 75.0f;
// Song spans of the three roads of a 240 s song with breaks at 80 s and 160 s.
constexpr float kSpans[3][2] = {{0.0f, 79.5f}, {80.5f, 159.5f}, {160.5f, 247.0f}};

struct Road {
    std::unique_ptr<Spline> spline = std::make_unique<Spline>();
    int steps = 0;
};

std::vector<Road> LayRoads(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Road> roads(3);
    glm::vec3 start(0.0f);
    for (int k = 0; k < 3; ++k) {
        const float length = (kSpans[k][1] - kSpans[k][0]) * kSpeed + (k == 0 ? 50.0f : 0.0f);
        const int steps = std::max(7, static_cast<int>(length / 250.0f) + 1);
        const float step = length / steps;
        Road& road = roads[k];
        road.steps = steps;
        glm::vec3 position = start;
        glm::vec3 direction(0.0f, 0.0f, 1.0f);
        for (int i = 0; i <= steps; ++i) {
            road.spline->Add(position).SetOrientationAnchor(true);
            if (i >= 3) {
                const float s = step / 250.0f;
                const glm::quat turn = glm::angleAxis(glm::radians(30.0f * s * unit(rng)), glm::vec3(0, 1, 0)) *
                                       glm::angleAxis(glm::radians(10.0f * s * unit(rng)), glm::vec3(1, 0, 0));
                direction = glm::normalize(turn * direction);
            }
            position += direction * step;
        }
        start = road.spline->ControlPoint(road.spline->Count() - 2)->Position() + glm::vec3(0.0f, -20.0f, kSpeed);
    }
    return roads;
}

void BM_LayAndRefreshThreeRoads(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Road> roads = LayRoads(1);
        for (Road& road : roads) road.spline->Refresh();
        benchmark::DoNotOptimize(roads.back().spline->Length());
    }
}
BENCHMARK(BM_LayAndRefreshThreeRoads)->Unit(benchmark::kMillisecond);

void BM_ExtrudeThreeRoads(benchmark::State& state) {
    std::vector<Road> roads = LayRoads(1);
    std::size_t vertices = 0;
    for (auto _ : state) {
        vertices = 0;
        float lastV = 0.0f;
        for (const Road& road : roads) {
            const int perSection = road.steps / 3 + 1;
            for (int j = 0; j < 3; ++j) {
                SplineMeshGenerator generator(road.spline.get());
                generator.SetShape(11.5f, 0.01f);
                generator.SetRange(j * perSection, j < 2 ? (j + 1) * perSection : road.steps);
                generator.SetVOffset(std::fmod(lastV, 1.0f));
                generator.Refresh();
                lastV = generator.LastV();
                vertices += generator.Mesh().VertexCount();
                benchmark::DoNotOptimize(generator.Mesh().positions.data());
            }
        }
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_ExtrudeThreeRoads)->Unit(benchmark::kMillisecond);

// One query per fixed step of the run: the pose at the runner's distance.
void BM_PoseAtDistance(benchmark::State& state) {
    std::vector<Road> roads = LayRoads(1);
    const Spline& road = *roads[2].spline;
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> where(0.0f, road.Length());
    std::vector<float> distances(1024);
    for (float& d : distances) d = where(rng);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(road.PoseAtDistance(distances[i++ & 1023]));
}
BENCHMARK(BM_PoseAtDistance);

// The position at a distance, then the orientation at the curve parameter nearest to it: the
// roundabout way a road builder may place an obstacle.
void BM_PositionThenNearestOrientation(benchmark::State& state) {
    std::vector<Road> roads = LayRoads(1);
    const Spline& road = *roads[2].spline;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> where(0.0f, road.Length());
    std::vector<float> distances(1024);
    for (float& d : distances) d = where(rng);
    std::size_t i = 0;
    for (auto _ : state) {
        const glm::vec3 p = road.PositionAtDistance(distances[i++ & 1023]);
        benchmark::DoNotOptimize(road.OrientationAt(road.NearestParameter(p)));
    }
}
BENCHMARK(BM_PositionThenNearestOrientation);

} // namespace

BENCHMARK_MAIN();
