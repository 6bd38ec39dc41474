#pragma once
// A closed box of 0.2-thick walls on one kinematic body ("Maze"), holding 30 balls of radius
// 0.15 ("Balls/Ball0" ...): the fixture of the tests that turn a body fast and count what leaks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "tests/support/test_world.h"

namespace ampere::testing {

// A closed box `inside` across (0.6 deep), of 0.2-thick walls on one kinematic body, holding
// 30 balls of radius 0.15; `driver` is the component that turns the body, if any.
inline std::string BoxOfBalls(float inside, const std::string& driver) {
  float h = inside / 2 + 0.1f, len = inside + 0.4f;
  std::string walls;
  auto wall = [&](const char* name, Vec3 p, Vec3 s) {
    char buf[256];
    std::snprintf(
        buf, sizeof buf,
        R"({ "name": "%s", "position": [%g, %g, %g], "components": [{ "type": "BoxCollider", "size": [%g, %g, %g] }] },)",
        name, p.x, p.y, p.z, s.x, s.y, s.z);
    walls += buf;
  };
  wall("L", {-h, 0, 0}, {0.2f, len, 1.0f});
  wall("R", {h, 0, 0}, {0.2f, len, 1.0f});
  wall("T", {0, h, 0}, {len, 0.2f, 1.0f});
  wall("B", {0, -h, 0}, {len, 0.2f, 1.0f});
  wall("F", {0, 0, -0.4f}, {len, len, 0.2f});
  wall("K", {0, 0, 0.4f}, {len, len, 0.2f});
  walls.pop_back();
  std::string balls;
  float spacing = std::min(0.45f, (inside - 0.4f) / 5);
  for (int i = 0; i < 30; ++i) {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  R"(%s{ "name": "Ball%d", "position": [%g, %g, 0], "components": [
          { "type": "SphereCollider", "radius": 0.15 }, { "type": "Rigidbody" } ] })",
                  i ? "," : "", i, spacing * (i % 6 - 2.5f), spacing * (i / 6 - 2.0f));
    balls += buf;
  }
  return R"({ "name": "Box", "objects": [
    { "name": "Maze", "components": [{ "type": "Rigidbody", "isKinematic": true })" +
         (driver.empty() ? "" : ", " + driver) + R"(], "children": [ )" + walls + R"( ] },
    { "name": "Balls", "children": [ )" +
         balls + R"( ] } ] })";
}

inline int Escaped(TestWorld& w, float inside) {
  Transform& maze = w.Find("Maze")->transform();
  int out = 0;
  for (int i = 0; i < 30; ++i) {
    Object* ball = w.Find("Balls/Ball" + std::to_string(i));
    if (!ball) {
      ++out;
      continue;
    }
    Vec3 local = maze.InverseTransformPoint(ball->transform().position());
    bool o = std::fabs(local.x) > inside / 2 || std::fabs(local.y) > inside / 2 || std::fabs(local.z) > 0.3f;
    out += o;
  }
  return out;
}

}  // namespace ampere::testing
