// The engine-core cases: behaviours moving their objects, and spawning from a template.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "bench/driver/bench_case.h"
#include "engine/core/world.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/template.h"

namespace ampere::bench {
namespace {

// The same work as the peer's mover: advance a clock, set x to its sine.
class Mover : public Behaviour {
 public:
  float t = 0;
  void Update() override {
    t += Time::deltaTime();
    Vec3 p = transform().localPosition();
    p.x = std::sin(t);
    transform().SetLocalPosition(p);
  }
};

double Behaviours(int count, int frames) {
  World world;
  for (int i = 0; i < count; ++i) world.CreateObject("mover")->AddComponent<Mover>();
  world.Step(0.02);  // starts
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) world.Step(0.02);
  return Micros(t0) / frames;
}

double Spawn(int count, int) {
  World world;
  Template tmpl("bench/spawned", Json::parse(R"({"root": {"name": "obj"}})"));
  Object* parent = world.CreateObject("root");
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    Object* o = SceneLoader::Of(world).Instantiate(tmpl, &parent->transform());
    o->SetName("obj" + std::to_string(i));
  }
  return Micros(t0);
}

// A scene file of `count` objects nested in chains of `depth` (each object the only child of
// the one before), opened `repeats` times: microseconds per load.
double SceneLoad(int count, int depth, int repeats) {
  World world;
  std::string text = R"({"objects": [)";
  for (int made = 0; made < count;) {
    int chain = std::min(depth, count - made);
    if (made) text += ",";
    for (int i = 0; i < chain; ++i)
      text += R"({"name": "o)" + std::to_string(made + i) + R"(", "children": [)";
    for (int i = 0; i < chain; ++i) text += "]}";
    made += chain;
  }
  text += "]}";
  auto t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < repeats; ++r)
    if (!SceneLoader::Of(world).OpenSceneFromString(text, "bench/nested.json")) return -1;
  return Micros(t0) / repeats;
}

}  // namespace

AMPERE_BENCH_CASE(behaviours, {"behaviours", "frame", 1000, 2000, Behaviours});
AMPERE_BENCH_CASE(spawn, {"spawn", "spawn", 10000, 2, Spawn});
// 5000 objects, nested 200 deep: loading stays linear in the number of objects.
AMPERE_BENCH_CASE(scene_load, {"scene_load", "load", 5000, 3,
                               [](int count, int repeats) { return SceneLoad(count, 200, repeats); }});

}  // namespace ampere::bench
