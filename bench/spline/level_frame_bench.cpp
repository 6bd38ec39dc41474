// Frame cost (logic and physics, no drawing) of the spline levels while their winning scripts
// play: the zigzag wire rebuilt every frame, the moving charger with its walkers and clipped
// wire, the drift carrier and the timing bar's thrower.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/application.h"
#include "engine/app/run_options.h"
#include "engine/app/runner.h"
#include "engine/app/script.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialize/scene_loader.h"

namespace ampere {
namespace {

constexpr int kFrames = 600;  // ten seconds of play at 60 frames a second

void BM_LevelFrame(benchmark::State& state, const char* level) {
  Log::SetQuiet(true);
  Application::SetHeadless(true);
  auto data = std::filesystem::temp_directory_path() / "ampere-level-bench";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    WorldConfig config;
    config.dataDir = data;
    config.seed = 11;
    auto world = std::make_unique<World>(config);
    std::string error;
    RunOptions options;
    options.headless = true;
    SceneLoader& scenes = SceneLoader::Of(*world);
    bool ok = scenes.LoadSceneList(&error);
    for (auto& hook : RunHooks::startups()) ok = ok && hook(*world, options);
    int index = scenes.BuildIndexOf(level);
    ok = ok && index >= 0 && scenes.OpenSceneNow(world->assetDir() / scenes.sceneList()[index], index, &error);
    std::ifstream in(world->assetDir() / "levels" / (std::string(level) + ".win.txt"));
    std::stringstream text;
    text << in.rdbuf();
    auto commands = ParseScript(text.str(), level, error);
    if (!ok || !commands) {
      state.SkipWithError(error.c_str());
      return;
    }
    ScriptPlayer player(*world, std::move(*commands));
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) {
      player.Update();
      world->Step(1.0 / 60);
    }
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["per_frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_LevelFrame, zigzag, "Level11")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelFrame, timing_bar, "Level13")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelFrame, moving_charger, "Level15")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelFrame, drift, "Level17")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ampere
