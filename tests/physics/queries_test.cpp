// Ray casts (closest hit, masks, length, triggers, start inside, normals for reflection),
// overlap spheres, and camera rays through screen points.
#include "engine/render/camera.h"
#include "tests/physics/physics_fixture.h"

namespace ampere::testing {
namespace {

TEST(Queries, RaycastClosestHitMasksAndLength) {
  TestWorld tw;
  World& w = tw.world();
  Object* nearWall = Make(w, "Near", {0, 0, 5});
  Box(nearWall, {4, 4, 1});
  nearWall->SetLayer(8);
  Object* farWall = Make(w, "Far", {0, 0, 10});
  Box(farWall, {4, 4, 1});
  Object* zone = Make(w, "Zone", {0, 0, 2});
  Box(zone, {4, 4, 1}, true);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->object().name(), "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4);

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->object().name(), "Zone") << "triggers are hit unless told otherwise";

  int allButNear = ~(1 << 8);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, Physics::kInfinity, allButNear,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->object().name(), "Far");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, 1 << 8)) << "too short";
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f, 1 << 8));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no hit";

  // Starting inside a collider does not hit it (a ground check from inside its own body).
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->object().name(), "Far");
}

// A wall turned 45 degrees about y sends a ray along +z off along -x; the hit normal is what
// the reflection formula needs.
TEST(Queries, RaycastNormalReflects) {
  TestWorld tw;
  World& w = tw.world();
  Object* wall = Make(w, "Wall", {0, 0, 5});
  wall->transform().SetEulerAngles({0, 45, 0});
  Box(wall, {4, 4, 0.2f});
  Object* tri = Make(w, "Ramp", {20, 0, 0});
  auto* mesh = tri->AddComponent<MeshCollider>();
  ASSERT_TRUE(mesh->SetMesh({{-2, 0, -2}, {2, 0, -2}, {0, 0, 2}}, {0, 1, 2}));

  RaycastHit hit;
  Vec3 dir{0, 0, 1};
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, dir, hit));
  Vec3 reflected = dir - 2 * glm::dot(dir, hit.normal) * hit.normal;
  EXPECT_NEAR(reflected.x, -1, 1e-3);
  EXPECT_NEAR(reflected.z, 0, 1e-3);

  // A non-convex mesh is hit from either side, the normal facing the ray.
  ASSERT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.normal.y, 1, 1e-4);
  ASSERT_TRUE(Physics::Raycast({20, -5, 0}, {0, 1, 0}, hit));
  EXPECT_NEAR(hit.normal.y, -1, 1e-4);
  EXPECT_NEAR(hit.distance, 5, 1e-3);
}

// Two triangles with a gap between them: a ray through the gap misses the exact mesh and hits
// its hull once the mesh is switched to convex.
TEST(Queries, MeshSwitchedToConvexFillsItsHull) {
  TestWorld tw;
  Object* o = Make(tw.world(), "Mesh", {0, 0, 0});
  auto* mesh = o->AddComponent<MeshCollider>();
  ASSERT_TRUE(mesh->SetMesh({{-3, 0, -1}, {-2, 0, -1}, {-2, 0, 1}, {2, 0, -1}, {3, 0, -1}, {2, 0, 1}},
                            {0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
  EXPECT_TRUE(Physics::Raycast({-2.2f, 5, -0.5f}, {0, -1, 0}));
  mesh->SetConvex(true);
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
  EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}}, {0, 1, 2})) << "indices outside the vertices are refused";
}

TEST(Queries, OverlapSphereFindsEveryColliderItMeets) {
  TestWorld tw;
  World& w = tw.world();
  Object* a = Make(w, "A", {1, 0, 0});
  Ball(a, 0.5f);
  Object* b = Make(w, "B", {0, 0, 2.4f});
  Box(b, {1, 1, 1}, true);  // face at z 1.9: inside a radius of 2
  Object* far = Make(w, "Far", {0, 0, 2.6f});
  Box(far, {1, 1, 0.1f});  // face at 2.55: outside
  Object* body = Make(w, "Body", {-5, 0, 0});
  body->AddComponent<Rigidbody>()->SetUseGravity(false);
  Object* arm = Make(w, "Arm", {-1.5f, 0, 0}, &body->transform());
  Box(arm, {1, 1, 1});  // a child collider of the body reaching into the sphere
  Object* other = Make(w, "OtherLayer", {0, 1, 0});
  Ball(other, 0.5f);
  other->SetLayer(9);

  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->object().name());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2)),
            (std::vector<std::string>{"A", "B", "Arm", "OtherLayer"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2, ~(1 << 9), QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"A", "Arm"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, -50, 0}, 3).empty());

  // Scaling an object scales its shape.
  far->transform().SetLocalScale({1, 1, 13});  // face now at 1.95
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2, 1)),
            (std::vector<std::string>{"A", "B", "Far", "Arm"}));
}

TEST(Queries, CameraRaysThroughScreenPoints) {
  TestWorld tw;
  World& w = tw.world();
  Object* co = Make(w, "Camera", {0, 10, -10});
  co->transform().SetEulerAngles({45, 0, 0});
  auto* cam = co->AddComponent<Camera>();
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    Vec3 world{1.5f, 2, 3};
    Vec3 s = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(s) - world), 0, 1e-3);
    Ray ray = cam->ScreenPointToRay(s);
    Vec3 along = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
    EXPECT_NEAR(glm::length(along - world), 0, 1e-3) << "the ray passes through the point";
  }
  cam->orthographic = false;
  Vec3 centre = cam->WorldToScreenPoint(co->transform().position() + co->transform().forward() * 5.0f);
  EXPECT_NEAR(centre.x, 540, 1e-2);
  EXPECT_NEAR(centre.y, 960, 1e-2);
  EXPECT_NEAR(centre.z, 5, 1e-4);
}

}  // namespace
}  // namespace ampere::testing
