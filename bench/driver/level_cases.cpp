// Opening a level from a running game, as Next does after a win: the request, the load in the
// next frame's scene phase, and the new level's first frame. Shipped levels 1 ... COUNT in turn,
// ROUNDS times; the asset cache is warm after the first round, as it is in play.
#include <algorithm>
#include <chrono>

#include "bench/driver/bench_case.h"
#include "engine/core/world.h"
#include "engine/serialize/scene_loader.h"

namespace ampere::bench {
namespace {

double OpenLevel(int count, int rounds) {
  World world;
  world.MakeCurrent();
  SceneLoader& loader = SceneLoader::Of(world);
  if (!loader.LoadSceneList()) return -1;
  count = std::min(count, loader.sceneCount() - 2);  // levels are 1 ... count - 2
  if (count < 1 || !loader.OpenSceneNow(world.assetDir() / loader.sceneList()[1], 1)) return -1;
  constexpr float kDt = 1.0f / 60;
  world.StepFrames(3);
  double total = 0;
  int opened = 0;
  for (int r = 0; r < rounds; ++r)
    for (int level = 1; level <= count; ++level) {
      int next = level % count + 1;
      auto t0 = std::chrono::steady_clock::now();
      if (!loader.LoadScene(next)) return -1;
      world.Step(kDt);  // the load
      world.Step(kDt);  // the level's first frame
      double us = Micros(t0);
      if (world.activeScene().buildIndex() != next) return -1;
      if (r > 0 || rounds == 1) total += us, ++opened;
      world.StepFrames(2);
    }
  return total / opened;
}

}  // namespace

AMPERE_BENCH_CASE(open_level, {"open_level", "open", 10, 3, OpenLevel});

}  // namespace ampere::bench
