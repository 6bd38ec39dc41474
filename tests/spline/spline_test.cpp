// The spline kit: arc-length sampling, the follower's timing and ends, the tube's clip range,
// and sound answers for the bad geometry the levels produce (repeated corners, one point,
// zero length, huge coordinates).
#include "platform/spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/test_world.h"

namespace ampere {
namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A valid mesh: finite vertices and normals, indices in range, and every triangle facing
// along its vertices' normals (the renderer culls the others).
void ExpectValidTube(const Mesh& m) {
  ASSERT_EQ(m.vertices.size(), m.normals.size());
  ASSERT_EQ(m.vertices.size(), m.uv.size());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    ASSERT_TRUE(Finite(m.vertices[i])) << "vertex " << i;
    ASSERT_TRUE(Finite(m.normals[i])) << "normal " << i;
  }
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    ASSERT_LT(std::max({a, b, c}), m.vertices.size());
    glm::dvec3 face =
        glm::cross(glm::dvec3(m.vertices[b] - m.vertices[a]), glm::dvec3(m.vertices[c] - m.vertices[a]));
    glm::dvec3 n = glm::dvec3(m.normals[a] + m.normals[b] + m.normals[c]);
    if (glm::length(face) > 0) {
      EXPECT_GE(glm::dot(face, n), 0) << "triangle " << i / 3 << " faces inwards";
    }
  }
}

TEST(Spline, SamplesByArcLength) {
  // Unequal segments: a quarter of the length lies on the short first leg.
  Spline s(SplineType::Linear);
  s.SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 0, 3}});
  EXPECT_FLOAT_EQ(s.length(), 4);
  struct Case {
    float percent;
    Vec3 position;
    Vec3 tangent;
  };
  for (const Case& c : {Case{0, {0, 0, 0}, {1, 0, 0}}, Case{0.125f, {0.5f, 0, 0}, {1, 0, 0}},
                        Case{0.5f, {1, 0, 1}, {0, 0, 1}}, Case{1, {1, 0, 3}, {0, 0, 1}},
                        Case{2, {1, 0, 3}, {0, 0, 1}}, Case{-1, {0, 0, 0}, {1, 0, 0}}}) {
    SCOPED_TRACE(c.percent);
    Vec3 p = s.EvaluatePosition(c.percent);
    EXPECT_NEAR(glm::length(p - c.position), 0, 1e-5);
    EXPECT_NEAR(glm::length(s.EvaluateTangent(c.percent) - c.tangent), 0, 1e-5);
  }
  EXPECT_NEAR(s.Project({3, 0, 2}), 0.75f, 1e-5);  // nearest at (1, 0, 2)
  EXPECT_NEAR(s.Project({-5, 0, 0}), 0, 1e-6);

  // A smooth curve passes through its points, and equal steps of the fraction are equal
  // steps along it.
  Spline c(SplineType::CatmullRom);
  c.SetPositions({{0, 0, 0}, {2, 0, 2}, {4, 0, 0}, {6, 0, 2}});
  EXPECT_NEAR(glm::length(c.EvaluatePosition(0) - Vec3(0, 0, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::length(c.EvaluatePosition(1) - Vec3(6, 0, 2)), 0, 1e-5);
  EXPECT_NEAR(c.Project({2, 0, 2}) * c.length(), c.PercentToDistance(c.Project({2, 0, 2})), 1e-4);
  float step = c.length() / 20;
  for (int i = 0; i < 20; ++i) {
    float chord = glm::length(c.EvaluatePosition((i + 1) / 20.0f) - c.EvaluatePosition(i / 20.0f));
    EXPECT_NEAR(chord, step, step * 0.05f) << "step " << i;
  }
}

TEST(Spline, BadGeometryStaysFinite) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    float length;
  };
  const float inf = INFINITY;
  const Case cases[] = {
      {"none", {}, 0},
      {"single point", {{1, 2, 3}}, 0},
      {"all coincident", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0},
      {"zigzag corners repeated",
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 0, 2}, {-2, 0, 2}, {-2, 0, 2}},
       4},
      {"doubling back", {{0, 0, 0}, {0, 0, 2}, {0, 0, 0}}, 4},
      {"huge", {{-1e30f, 0, 0}, {1e30f, 0, 0}, {1e30f, 1e30f, 0}}, 3e30f},
      {"not finite dropped", {{0, 0, 0}, {inf, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, 1},
  };
  for (SplineType type : {SplineType::Linear, SplineType::CatmullRom})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (type == SplineType::Linear ? " linear" : " smooth"));
      Spline s(type);
      s.SetPositions(c.points);
      EXPECT_TRUE(std::isfinite(s.length()));
      if (type == SplineType::Linear) {
        EXPECT_NEAR(s.length(), c.length, c.length * 1e-5f);
      }
      for (float p : {0.0f, 0.3f, 0.5f, 1.0f}) {
        EXPECT_TRUE(Finite(s.EvaluatePosition(p)));
        EXPECT_TRUE(Finite(s.EvaluateTangent(p)));
      }
      EXPECT_TRUE(std::isfinite(s.Project({5, 5, 5})));
      Mesh m;
      BuildTube(s, 0, 1, 0.1f, 8, 1, true, m);
      ExpectValidTube(m);
      EXPECT_EQ(m.vertices.empty(), c.length == 0);
      bool plain = c.length < 1e6f && std::all_of(c.points.begin(), c.points.end(), Finite);
      if (type == SplineType::Linear && c.points.size() > 1 && plain) {
        auto primitive = Mesh::Tube(c.points);  // the renderer's own tube helper, for repeated points
        for (Vec3 v : primitive->vertices) ASSERT_TRUE(Finite(v));
      }
    }
}

TEST(Spline, TubeClipRangeCoversOnlyItsPart) {
  Spline s(SplineType::Linear);
  s.SetPositions({{0, 0, 0}, {0, 0, 10}});
  struct Case {
    float from, to;
    float minZ, maxZ;  // of the vertices; -1: no mesh
  };
  for (const Case& c :
       {Case{0, 1, 0, 10}, Case{0.25f, 1, 2.5f, 10}, Case{0.2f, 0.6f, 2, 6}, Case{0.5f, 0.5f, -1, -1},
        Case{0.8f, 0.3f, -1, -1}, Case{-3, 7, 0, 10}, Case{NAN, 0.5f, 0, 5}}) {
    SCOPED_TRACE(::testing::Message() << c.from << ".." << c.to);
    Mesh m;
    BuildTube(s, c.from, c.to, 0.2f, 6, 0.5f, true, m);
    ExpectValidTube(m);
    if (c.minZ < 0) {
      EXPECT_TRUE(m.vertices.empty());
      continue;
    }
    ASSERT_FALSE(m.vertices.empty());
    EXPECT_NEAR(m.boundsMin().z, c.minZ, 1e-4);
    EXPECT_NEAR(m.boundsMax().z, c.maxZ, 1e-4);
    float reach = 0;
    for (Vec3 v : m.vertices) reach = std::max(reach, std::hypot(v.x, v.y));
    EXPECT_NEAR(reach, 0.2f, 1e-4) << "the radius round the wire";
    // The texture runs along the wire at uvScale repeats per unit.
    float vMax = 0;
    for (Vec2 uv : m.uv) vMax = std::max(vMax, uv.y);
    EXPECT_NEAR(vMax, c.maxZ * 0.5f, 1e-4);
  }
}

// A follower in a world: the fraction reaches 1 after length / speed, the end is reported
// once, a negative speed goes back, and two runs of the same frames land on the same place.
TEST(SplineFollower, ReachesTheEndAfterLengthOverSpeed) {
  auto run = [](float seconds, int* ends, float speed = 4) {
    testing::TestWorld w;
    EXPECT_TRUE(w.OpenScene(R"({ "objects": [
      { "name": "Path", "components": [{ "type": "SplineComputer", "splineType": "Linear",
          "points": [[0, 0, 0], [3, 0, 0], [3, 0, 0], [3, 0, 9]] }] },
      { "name": "Rider", "components": [{ "type": "SplineFollower", "spline": "/Path" }] } ] })"));
    auto* f = w.Get<SplineFollower>("Rider");
    f->followSpeed = speed;
    f->endReached = [ends] { ++*ends; };
    w.StepSeconds(seconds);
    return std::pair{f->percent(), f->transform().position()};
  };
  int ends = 0;
  auto [before, p0] = run(2.9f, &ends);  // 12 units at 4 per second: 3 s
  EXPECT_LT(before, 1);
  EXPECT_EQ(ends, 0);
  auto [after, p1] = run(3.1f, &ends);
  EXPECT_FLOAT_EQ(after, 1);
  EXPECT_EQ(ends, 1) << "the end is reported once, not every frame";
  EXPECT_NEAR(glm::length(p1 - Vec3(3, 0, 9)), 0, 1e-5);
  int again = 0;
  auto [same, p2] = run(2.9f, &again);
  EXPECT_EQ(same, before);
  EXPECT_EQ(p2, p0);
  auto [back, p3] = run(1, &again, -4);
  EXPECT_EQ(back, 0) << "going back from the start stays at the start";
}

TEST(SplineFollower, StopsWhileSwitchedOffAndTubeFollowsMovedPoints) {
  testing::TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({ "objects": [
    { "name": "Path", "components": [{ "type": "SplineComputer", "splineType": "Linear", "points": [[0, 0, 0], [0, 0, 10]] }] },
    { "name": "Wire", "components": [{ "type": "MeshRenderer" }, { "type": "TubeGenerator", "spline": "/Path", "radius": 0.1 }] },
    { "name": "Rider", "components": [{ "type": "SplineFollower", "spline": "/Path", "followSpeed": 2 }] } ] })"));
  auto* f = w.Get<SplineFollower>("Rider");
  w.StepSeconds(1);
  float at = f->percent();
  EXPECT_GT(at, 0.15f);
  f->follow = false;
  w.StepSeconds(1);
  EXPECT_EQ(f->percent(), at);
  auto* tube = w.Get<TubeGenerator>("Wire");
  EXPECT_EQ(w.Get<MeshRenderer>("Wire")->mesh(), tube->mesh());
  w.Get<SplineComputer>("Path")->SetPointPosition(1, {0, 0, 4});
  tube->SetClipRange(0.5f, 1);
  w.StepFrames(1);
  EXPECT_NEAR(tube->mesh()->boundsMin().z, 2, 1e-4);
  EXPECT_NEAR(tube->mesh()->boundsMax().z, 4, 1e-4);
}

}  // namespace
}  // namespace ampere
