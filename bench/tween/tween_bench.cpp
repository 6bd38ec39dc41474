// Cost of one frame's tween update with many running tweens.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "kits/tween/tween_system.h"
#include "platform/tween.h"

namespace ampere {
namespace {

void BM_TweenUpdate(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Object* o = world.CreateObject();
    tween::Move(o->transform(), {1, 2, 3}, 1e9f);  // never ends while measured
  }
  auto* system = world.GetSystem<TweenSystem>();
  for (auto _ : state) system->Run(Phase::AfterUpdate, 1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenUpdate)->Arg(1000);

}  // namespace
}  // namespace ampere
