// The busiest shipped board of each phone mechanic, and the busiest basket level, headless: one
// frame of logic and physics (no drawing) while the mechanic runs, started as a player starts it.
#include <chrono>
#include <string>

#include "bench/driver/bench_case.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/serialize/scene_loader.h"

namespace ampere::bench {
namespace {

double Board(const std::string& scene, int frames) {
  World world;
  world.MakeCurrent();
  SceneLoader::Of(world).LoadSceneList();
  if (!SceneLoader::Of(world).OpenSceneNow(world.assetDir() / ("scenes/" + scene + ".json"), 1)) return -1;
  constexpr float kDt = 1.0f / 60;
  world.StepFrames(3);
  // Press, hold and drag a little (aiming, turning the track, a swipe, a flip), then let go.
  Input::Of(world).Queue({InputEvent::Kind::PointerDown, {540, 420}});
  for (int i = 1; i <= 10; ++i) {
    Input::Of(world).Queue({InputEvent::Kind::PointerMove, {540.0f + 12 * i, 420}});
    world.Step(kDt);
  }
  Input::Of(world).Queue({InputEvent::Kind::PointerUp, {660, 420}});
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) world.Step(kDt);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
}

// The busiest basket level: the maze held tipped towards the gates (as its winning script
// does) while the gates multiply the balls up to the live-ball cap and they pour into the basket.
double BasketRush(int frames) {
  World world;
  world.MakeCurrent();
  SceneLoader::Of(world).LoadSceneList();
  if (!SceneLoader::Of(world).OpenSceneNow(world.assetDir() / "scenes/BasketLevel2.json", 1)) return -1;
  constexpr float kDt = 1.0f / 60;
  world.StepFrames(3);
  Input& in = Input::Of(world);
  Vec2 finger{840, static_cast<float>(in.screenHeight()) - 1133};  // the script's "down 840 1133"
  in.Queue({InputEvent::Kind::PointerMove, finger});
  in.Queue({InputEvent::Kind::PointerDown, finger});
  // The first second tips the maze and brings the first balls to the gates.
  for (int i = 0; i < 60; ++i) world.Step(kDt);
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) world.Step(kDt);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
}

}  // namespace

AMPERE_BENCH_CASE(board_throw,
                  {"board_throw", "frame", 1, 300, [](int, int f) { return Board("Level20", f); }});
AMPERE_BENCH_CASE(board_hop, {"board_hop", "frame", 1, 300, [](int, int f) { return Board("Level23", f); }});
AMPERE_BENCH_CASE(board_push,
                  {"board_push", "frame", 1, 300, [](int, int f) { return Board("Level26", f); }});
AMPERE_BENCH_CASE(board_flip,
                  {"board_flip", "frame", 1, 300, [](int, int f) { return Board("Level29", f); }});
AMPERE_BENCH_CASE(basket_rush, {"basket_rush", "frame", 1, 240, [](int, int f) { return BasketRush(f); }});

}  // namespace ampere::bench
