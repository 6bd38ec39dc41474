// The engine-core cases: behaviours moving their objects, and spawning from a template.
#include <chrono>
#include <cmath>

#include "bench/driver/bench_case.h"
#include "engine/core/world.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/template.h"

namespace ampere::bench {
namespace {

double Micros(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since).count();
}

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

}  // namespace

AMPERE_BENCH_CASE(behaviours, {"behaviours", "frame", 1000, 2000, Behaviours});
AMPERE_BENCH_CASE(spawn, {"spawn", "spawn", 10000, 2, Spawn});

}  // namespace ampere::bench
