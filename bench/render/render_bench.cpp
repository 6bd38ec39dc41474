// Frame time of a busy scene drawn at 1080 x 1920: 200 lit meshes, 100 particles, a line and a
// HUD (text, images, a button, a slider), with the sun's shadows off (/0) and on (/1).
// Run: SDL_VIDEODRIVER=offscreen render-bench, or under xvfb-run beside the peer (scripts/bench).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/render/bench_window.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/window.h"
#include "engine/serialize/scene_loader.h"

namespace ampere {
namespace {

// The inside of a JSON list, without its brackets and without a comma at the end: BusyScene puts
// it first and starts each mesh with a comma. Sparks emits 100 particles a second that live 1
// second, so its count levels off at about 100, the same as maxParticles.
const char* kFixed = R"(
  {"name": "Cam", "tag": "MainCamera", "position": [0, 12, -22], "rotation": [28, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
  {"name": "Sparks", "position": [0, 1, 2], "rotation": [-90, 0, 0], "components": [{"type": "ParticleSystem",
    "rateOverTime": 100, "startLifetime": 1, "maxParticles": 100, "startSize": 0.3, "startSpeed": 3}]},
  {"name": "Wire", "components": [{"type": "LineRenderer", "startWidth": 0.1, "endWidth": 0.1,
    "positions": [[-10, 2, 0], [-5, 3, 2], [0, 2, 4], [5, 3, 2], [10, 2, 0]]}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
       "sizeDelta": [0, 200]}, {"type": "Image", "color": "#102030CC"}], "children": [
      {"name": "Level", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "LEVEL 37", "fontSize": 90}]}]},
    {"name": "Coins", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
       "anchoredPosition": [-200, -300], "sizeDelta": [300, 100]}, {"type": "Text", "text": "12500", "fontSize": 64}]},
    {"name": "Meter", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
       "anchoredPosition": [0, 420], "sizeDelta": [200, 200]}, {"type": "Image", "fillMethod": "Radial360", "fillAmount": 0.6}]},
    {"name": "Start", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
       "anchoredPosition": [0, 150], "sizeDelta": [600, 180]}, {"type": "Image", "color": "#EF476F"}, {"type": "Button"}],
     "children": [{"name": "Caption", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
       "sizeDelta": [0, 0]}, {"type": "Text", "text": "TAP TO PLAY", "fontSize": 64}]}]}]}
)";

// Lays the meshes out in 10 rows of 20, varying shape, turn and colour by index so that the text
// is the same on every run. Mesh 47 is in column 7 of row 2, so x is 7 * 1.6 - 15 = -3.8 and z is
// 2 * 1.6 - 4 = -0.8; it is a cylinder turned 799 % 360 = 79 degrees.
std::string BusyScene() {
  const char* shapes[] = {"box", "sphere", "cylinder", "capsule", "roundedbox"};
  std::string objects = kFixed;
  for (int i = 0; i < 200; ++i) {
    float x = static_cast<float>(i % 20) * 1.6f - 15, z = static_cast<float>(i / 20) * 1.6f - 4;
    // snprintf cuts text that doesn't fit, and a cut object would make the whole scene invalid
    // JSON, so enlarge the buffer when adding fields to the format.
    char buf[400];
    std::snprintf(
        buf, sizeof buf,
        R"(,{"name": "M%d", "position": [%g, 0.5, %g], "rotation": [0, %d, 0], "components": [{"type": )"
        R"("MeshRenderer", "mesh": "%s", "material": {"color": [%g, 0.4, %g]}}]})",
        i, x, z, i * 17 % 360, shapes[i % 5], 0.2 + (i % 7) * 0.1, 0.9 - (i % 5) * 0.15);
    objects += buf;
  }
  return R"({"name": "Busy", "objects": [)" + objects + "]}";
}

// Any early return in the constructor leaves ok false, and users must check it before touching
// window, which may be null. The window is declared after the world, so it is destroyed first.
struct Setup {
  std::unique_ptr<World> world;
  std::unique_ptr<Window> window;
  bool ok = false;
  Setup() {
    Log::SetQuiet(true);
    Application::SetHeadless(false);
    world = std::make_unique<World>(WorldConfig{});
    std::string error;
    if (!SceneLoader::Of(*world).OpenSceneFromString(BusyScene(), "busy.json", &error)) {
      std::fprintf(stderr, "render-bench: %s\n", error.c_str());
      return;
    }
    window = Window::Open({1080, 1920, "render-bench", true, false}, &error);
    if (!window) {
      std::fprintf(stderr, "render-bench: %s\n", error.c_str());
      return;
    }
    world->StepFrames(30);  // particles reach their steady count
    ok = true;
  }
};

// Built on the first call and kept until exit, so a failed setup is not tried again. The
// benchmarks here share this world and window, and what one changes in them the next one finds.
Setup& Shared() {
  static Setup s;
  return s;
}

}  // namespace

// Defined outside the unnamed namespace so that other files can link to it. Setup keeps ownership
// of the window; callers must not delete it. A busy scene that fails to open gives null too.
Window* BenchWindow() { return Shared().ok ? Shared().window.get() : nullptr; }

namespace {

void BM_BusyFrame1080x1920(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.ok) {
    state.SkipWithError("no GL context");
    return;
  }
  // The world outlives each run, so the flag is set both ways, to off for argument 0 and to on for
  // 1, rather than only switched on. This happens before the timed loop.
  for (Light* sun : s.world->FindObjectsOfType<Light>()) sun->shadows = state.range(0) != 0;
  for (auto _ : state) {
    s.world->Step(s.world->frameTime());
    s.window->Render(*s.world);
    // GL may only queue commands when they are issued; waiting for them to finish puts the drawing
    // itself inside the measured time.
    glFinish();
  }
  // Read once after the loop and stored as plain counters, so they are reported as they stand, not
  // divided by time or iterations.
  state.counters["meshes"] = s.window->renderer().stats().meshes;
  state.counters["particles"] = s.window->renderer().stats().particles;
  state.counters["draw_calls"] = s.window->renderer().stats().drawCalls;
}
BENCHMARK(BM_BusyFrame1080x1920)
    ->ArgName("shadows")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

// A shipped level as the player sees it at the start: board, phone, charger, props, HUD, with
// its own light and shadows.
struct LevelSetup {
  std::unique_ptr<World> world;
  bool ok = false;
  LevelSetup() {
    Setup& s = Shared();
    // The level is drawn in the shared window, so there is no point in loading it without one.
    // This call also completes the shared static before the LevelSetup one, so at exit the level's
    // world is destroyed before the window.
    if (!s.ok) return;
    WorldConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "ampere-render-bench";
    // Emptied first, so that files left by an earlier run can't change what is measured.
    std::filesystem::remove_all(config.dataDir);
    std::filesystem::create_directories(config.dataDir);
    world = std::make_unique<World>(config);
    std::string error;
    SceneLoader& loader = SceneLoader::Of(*world);
    // The || runs left to right and stops at the first failure, so BuildIndexOf is asked only once
    // the scene list has loaded.
    if (!loader.LoadSceneList(&error) || !loader.OpenSceneNow(world->assetDir() / "scenes/Level3.json",
                                                              loader.BuildIndexOf("Level3"), &error)) {
      std::fprintf(stderr, "render-bench: %s\n", error.c_str());
      return;
    }
    world->StepFrames(60);  // the HUD has slid in
    ok = true;
  }
};

void BM_LevelFrame1080x1920(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count. Being
  // static, the level is opened and warmed up once, and each later call carries on from the frame
  // where the last one stopped.
  static LevelSetup level;
  Setup& s = Shared();
  if (!level.ok) {
    state.SkipWithError("no GL context or no level");
    return;
  }
  for (auto _ : state) {
    level.world->Step(level.world->frameTime());
    s.window->Render(*level.world);
    glFinish();
  }
  state.counters["meshes"] = s.window->renderer().stats().meshes;
  state.counters["draw_calls"] = s.window->renderer().stats().drawCalls;
}
BENCHMARK(BM_LevelFrame1080x1920)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same step as in BM_BusyFrame1080x1920 without Render and glFinish, so the gap between the
// two results is roughly the cost of drawing. It is reported in microseconds, the other in
// milliseconds.
void BM_BusyFrameLogicOnly(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.ok) {
    state.SkipWithError("no GL context");
    return;
  }
  for (auto _ : state) s.world->Step(s.world->frameTime());
}
BENCHMARK(BM_BusyFrameLogicOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ampere

BENCHMARK_MAIN();
