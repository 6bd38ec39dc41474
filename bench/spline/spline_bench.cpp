// Cost of rebuilding the wire: a 200-point tube after its last point moved (what the zigzag
// wire does every frame), for a straight-segment and a smooth spline.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/render/mesh.h"
#include "platform/spline.h"

namespace ampere {
namespace {

void BM_TubeRebuild(benchmark::State& state) {
  const auto type = static_cast<SplineType>(state.range(0));
  std::vector<Vec3> points;
  for (int i = 0; i < 200; ++i) points.push_back({std::sin(i * 0.3f) * 2, 0, i * 0.5f});
  Spline spline(type);
  spline.SetPositions(points);
  Mesh mesh;
  float wobble = 0;
  for (auto _ : state) {
    wobble += 0.01f;
    spline.SetPointPosition(199, {wobble, 0, 100});
    BuildTube(spline, 0, 1, 0.1f, 8, 1, true, mesh);
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
}
BENCHMARK(BM_TubeRebuild)
    ->Arg(static_cast<int>(SplineType::Linear))
    ->Arg(static_cast<int>(SplineType::CatmullRom));

}  // namespace
}  // namespace ampere
