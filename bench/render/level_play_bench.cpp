// Frames of shipped levels at 1080 x 1920 in the window while their winning scripts play: the
// reflected-path board (aim line, ride, charge), the zigzag spline wire, the ball maze whose
// gates multiply a dozen balls into dozens, and the board's win screen. Each repetition opens the level
// afresh and times the same stretch of play, so repetitions compare like with like; a frame is the world's
// step plus drawing it, and `draw_ms` is the drawing alone. Time is the wall clock; CPU is the whole process'
// (software GL's threads too), which stays fair on a busy machine.
//   xvfb-run -a -s "-screen 0 1080x1920x24" render-bench --benchmark_filter=LevelPlay
//     --benchmark_repetitions=5
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/render/bench_window.h"
#include "engine/app/run_options.h"
#include "engine/app/runner.h"
#include "engine/app/script.h"
#include "engine/core/world.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/window.h"
#include "engine/serialize/scene_loader.h"

namespace ampere {
namespace {

struct Stretch {
  const char* level;
  int warmFrames;  // played untimed first (the HUD slides in, the balls start to pour)
};

void BM_LevelPlay1080x1920(benchmark::State& state, Stretch stretch) {
  Window* window = BenchWindow();
  if (!window) {
    state.SkipWithError("no GL context");
    return;
  }
  WorldConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "ampere-level-play-bench";
  config.seed = 11;
  std::filesystem::remove_all(config.dataDir);
  std::filesystem::create_directories(config.dataDir);
  auto world = std::make_unique<World>(config);
  std::string error;
  RunOptions options;
  SceneLoader& scenes = SceneLoader::Of(*world);
  bool ok = scenes.LoadSceneList(&error);
  for (auto& hook : RunHooks::startups()) ok = ok && hook(*world, options);
  int index = scenes.BuildIndexOf(stretch.level);
  ok = ok && index >= 0 && scenes.OpenSceneNow(world->assetDir() / scenes.sceneList()[index], index, &error);
  std::ifstream in(world->assetDir() / "levels" / (std::string(stretch.level) + ".win.txt"));
  std::stringstream text;
  text << in.rdbuf();
  auto commands = ParseScript(text.str(), stretch.level, error);
  if (!ok || !commands) {
    state.SkipWithError(error.empty() ? "cannot open the level" : error.c_str());
    return;
  }
  ScriptPlayer player(*world, std::move(*commands));
  auto frame = [&] {
    player.Update();
    world->Step(1.0 / 60);
    auto start = std::chrono::steady_clock::now();
    window->Render(*world);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  for (int i = 0; i < stretch.warmFrames; ++i) frame();
  double drawn = 0;
  int meshes = 0;
  for (auto _ : state) {
    drawn += frame();
    meshes = std::max(meshes, window->renderer().stats().meshes);
  }
  state.counters["draw_ms"] = drawn / static_cast<double>(state.iterations());
  state.counters["meshes"] = meshes;
}

// Four seconds of play after the warm-up, one frame an iteration; with repetitions, the best one
// too (a shared machine's other work only ever adds time).
void Stretches(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(240)->MeasureProcessCPUTime()->UseRealTime();
  b->ComputeStatistics("min",
                       [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
BENCHMARK_CAPTURE(BM_LevelPlay1080x1920, board, Stretch{"Level3", 10})->Apply(Stretches);
BENCHMARK_CAPTURE(BM_LevelPlay1080x1920, spline, Stretch{"Level11", 20})->Apply(Stretches);
BENCHMARK_CAPTURE(BM_LevelPlay1080x1920, balls, Stretch{"TurnMaze2", 120})->Apply(Stretches);
// The board's win screen: its backdrop covers the board, whose picture is kept under it.
BENCHMARK_CAPTURE(BM_LevelPlay1080x1920, board_won, Stretch{"Level3", 420})->Apply(Stretches);

}  // namespace
}  // namespace ampere
