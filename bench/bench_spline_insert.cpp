// Cost of laying a road point by point as the road builder does (each point added after the last),
// for roads of 1,000 to 64,000 points; the fitted complexity should read O(N): a point added at
// the end touches no other point.
//   build/release/bin/bench_spline_insert
#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

#include "platform/spline/Spline.h"

namespace {

void BM_AppendControlPoints(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Spline spline;
        for (int i = 0; i < count; ++i) {
            SplineControlPoint& point = spline.InsertAfter(spline.Count() - 1);
            point.SetOrientationAnchor(true);
            point.SetPosition(glm::vec3(0.0f, 0.0f, 250.0f * static_cast<float>(i)));
        }
        benchmark::DoNotOptimize(spline.LastControlPoint()->Index());
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_AppendControlPoints)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Complexity(benchmark::oAuto)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
