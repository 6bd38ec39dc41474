// The physics cases: balls dropped into a pit (the peer's own case, same shapes and places),
// and a level-like scene (static geometry, a few bodies and triggers, one ray a frame).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/driver/bench_case.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace ampere::bench {
namespace {

Object* StaticBox(World& w, Vec3 at, Vec3 size) {
  Object* o = w.CreateObject("static");
  o->transform().SetPosition(at);
  o->AddComponent<BoxCollider>()->SetSize(size);
  return o;
}

// Frames of one physics step each until `steps` steps ran; microseconds per step.
double TimeSteps(World& world, int steps) {
  PhysicsWorld* pw = PhysicsWorld::Of(&world);
  long long start = pw->stepCount();
  auto t0 = std::chrono::steady_clock::now();
  while (pw->stepCount() - start < steps) world.Step(0.02);
  return Micros(t0) / steps;
}

class Stays : public Behaviour {
 public:
  int n = 0;
  void OnCollisionStay(const Collision& c) override { n += c.contactCount(); }
};

// Floor extents 10 x 0.5 x 10, four walls 3 from the centre (a 5 x 5 pit inside), balls of
// radius 0.25 in layers of 100.
double Pit(int count, int frames, bool listening) {
  World world;
  StaticBox(world, {0, 0, 0}, {20, 1, 20});
  const Vec3 wallAt[4] = {{-3, 10, 0}, {3, 10, 0}, {0, 10, -3}, {0, 10, 3}};
  for (int w = 0; w < 4; ++w) StaticBox(world, wallAt[w], w < 2 ? Vec3{1, 20, 20} : Vec3{20, 20, 1});
  for (int i = 0; i < count; ++i) {
    Object* b = world.CreateObject("ball");
    b->transform().SetPosition(
        {(i % 10) * 0.55f - 2.5f, 1.0f + (i / 100) * 0.6f, ((i / 10) % 10) * 0.55f - 2.5f});
    b->AddComponent<SphereCollider>()->SetRadius(0.25f);
    b->AddComponent<Rigidbody>();
    if (listening) b->AddComponent<Stays>();
  }
  double us = TimeSteps(world, frames);
  if (std::getenv("AMPERE_BENCH_DEBUG")) {
    int asleep = 0, inPit = 0;
    float maxV = 0, maxW = 0;
    for (auto* rb : world.FindObjectsOfType<Rigidbody>()) {
      asleep += rb->IsSleeping();
      maxV = std::max(maxV, glm::length(rb->velocity()));
      maxW = std::max(maxW, glm::length(rb->angularVelocity()));
      Vec3 p = rb->transform().position();
      inPit += std::abs(p.x) < 2.5f && std::abs(p.z) < 2.5f && p.y > 0.5f && p.y < 4;
    }
    long long heard = 0;
    for (auto* st : world.FindObjectsOfType<Stays>()) heard += st->n;
    std::fprintf(stderr, "heard %lld contact points\n", heard);
    std::fprintf(stderr, "balls: %d asleep, %d in the pit, fastest %.3f m/s, %.3f rad/s\n", asleep, inPit,
                 maxV, maxW);
  }
  return us;
}

double Balls(int count, int frames) { return Pit(count, frames, false); }
// The same with every ball hearing its contacts every step.
double BallsHeard(int count, int frames) { return Pit(count, frames, true); }

// One ray down from a point sweeping over the level, every frame.
class RayEveryFrame : public Behaviour {
 public:
  int hits = 0;
  void Update() override {
    float t = Time::time();
    if (Physics::Raycast({std::sin(t) * 8, 10, std::cos(t) * 8}, {0, -1, 0})) ++hits;
  }
};

class CountVisits : public Behaviour {
 public:
  int visits = 0;
  void OnTriggerEnter(Collider&) override { ++visits; }
};

// 200 static colliders (floor tiles, walls, props), 20 bodies, 10 trigger zones, 1 ray a frame.
double Level(int, int frames) {
  World world;
  int made = 0;
  for (int x = 0; x < 10; ++x)
    for (int z = 0; z < 10; ++z, ++made) StaticBox(world, {x * 2.0f - 9, -0.5f, z * 2.0f - 9}, {2, 1, 2});
  for (int i = 0; i < 40; ++i, ++made) {
    float s = i * 0.5f - 10;
    StaticBox(world, i < 20 ? Vec3{s, 1, -10} : Vec3{-10, 1, s - 10},
              i < 20 ? Vec3{0.5f, 2, 0.2f} : Vec3{0.2f, 2, 0.5f});
  }
  while (made < 200) {
    float a = made * 0.7f;
    StaticBox(world, {std::sin(a) * 7, 0.25f, std::cos(a) * 7}, {0.5f, 0.5f, 0.5f});
    ++made;
  }
  for (int i = 0; i < 10; ++i) {
    Object* t = world.CreateObject("zone");
    t->transform().SetPosition({i * 1.8f - 8, 1, 0});
    auto* c = t->AddComponent<BoxCollider>();
    c->SetSize({1, 2, 6});
    c->SetIsTrigger(true);
    t->AddComponent<CountVisits>();
  }
  for (int i = 0; i < 20; ++i) {
    Object* b = world.CreateObject("body");
    b->transform().SetPosition({i * 0.8f - 8, 2 + (i % 3), (i % 5) * 1.0f - 2});
    if (i % 2)
      b->AddComponent<SphereCollider>()->SetRadius(0.3f);
    else
      b->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* rb = b->AddComponent<Rigidbody>();
    rb->SetVelocity({(i % 2) ? 3.0f : -3.0f, 0, 0});
  }
  world.CreateObject("caster")->AddComponent<RayEveryFrame>();
  return TimeSteps(world, frames);
}

}  // namespace

AMPERE_BENCH_CASE(balls, {"balls", "step", 500, 1000, Balls});
AMPERE_BENCH_CASE(balls_heard, {"balls_heard", "step", 500, 1000, BallsHeard});
AMPERE_BENCH_CASE(level_physics, {"level_physics", "frame", 200, 1000, Level});

}  // namespace ampere::bench
