// Authored physics values: good ones load, bad ones fail the load naming object and field.
#include <fstream>

#include "engine/physics/layers.h"
#include "engine/serialize/scene_loader.h"
#include "tests/physics/physics_fixture.h"

namespace ampere::testing {
namespace {

// Wraps the text in a scene holding one object, Thing, and returns the loader's error, which is
// empty after a good load. The text goes straight between the array brackets, so it may hold
// several components separated by commas.
std::string Load(TestWorld& tw, const std::string& component) {
  std::string json = R"({"name": "T", "objects": [{"name": "Thing", "components": [)" + component + "]}]}";
  std::string error;
  // The path only labels the scene, whose JSON comes from the string; the tests look for that
  // label in the error.
  SceneLoader::Of(*tw).OpenSceneFromString(json, "scenes/T.json", &error);
  return error;
}

TEST(LoadErrors, BadPhysicsFieldsNameTheField) {
  struct Case {
    std::string component, field;
  } cases[] = {
      {R"({"type": "Rigidbody", "mass": -1})", "mass"},
      {R"({"type": "Rigidbody", "constraints": ["FreezeSideways"]})", "constraints[0]"},
      {R"({"type": "BoxCollider", "size": [1, -2, 1]})", "size"},
      {R"({"type": "BoxCollider", "size": [0, 0, 1]})", "size"},
      {R"({"type": "SphereCollider", "radius": 0})", "radius"},
      {R"({"type": "CapsuleCollider", "direction": 3})", "direction"},
      {R"({"type": "MeshCollider", "vertices": [[0, 0, 0]], "triangles": []})", "triangles"},
      {R"({"type": "MeshCollider", "vertices": [[0, 0, 0]], "triangles": [0, 1, 2]})", "triangles"},
  };
  for (auto& c : cases) {
    // A fresh world for each row, so no object from an earlier load can affect this one.
    TestWorld tw;
    std::string error = Load(tw, c.component);
    EXPECT_NE(error.find("scenes/T.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Thing"), std::string::npos) << error;
    // The quotes are part of the search: the bad constraint must be reported with its index inside
    // them, as "constraints[0]", not just as "constraints".
    EXPECT_NE(error.find("\"" + c.field + "\""), std::string::npos) << c.component << " -> " << error;
  }
}

TEST(LoadErrors, AuthoredBodiesLoadAndSimulate) {
  TestWorld tw;
  std::string error =
      Load(tw, R"({"type": "Rigidbody", "mass": 2, "constraints": ["FreezePositionX", "FreezeRotation"]},
      {"type": "BoxCollider", "size": [1, 0, 1], "isTrigger": true},
      {"type": "MeshCollider", "convex": true, "vertices": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]], "triangles": [0,1,2, 0,2,3, 0,3,1, 1,3,2]})");
  ASSERT_EQ(error, "");
  Object* o = tw.Find("Thing");
  ASSERT_TRUE(o);
  auto* rb = o->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass(), 2);
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  // Ten steps of 0.02 s are 0.2 s of fall, about 0.2 m at 9.81 m/s², well past the 0.1 m asked
  // for. The frozen x axis and rotation leave y free.
  Steps(tw, 10);
  EXPECT_LT(o->transform().position().y, -0.1f);
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

TEST(LoadErrors, PhysicsSettingsFile) {
  TempDir assets;
  std::filesystem::create_directories(assets.path() / "config");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next world is built. Opening it truncates the file, so the second call replaces the first
  // settings.
  auto write = [&](const std::string& text) {
    std::ofstream(assets.path() / "config" / "physics.json") << text;
  };

  write(R"({"gravity": [0, -5, 0], "layers": {"8": "Ball", "9": "Wall"}, "ignore": [["Ball", "Wall"]]})");
  {
    TestWorld tw({.assetDir = assets.path()});
    EXPECT_EQ(Physics::gravity(), Vec3(0, -5, 0));
    EXPECT_EQ(LayerMask::NameToLayer("Ball"), 8);
    // Asked as 9, 8 although the file lists Ball (8) first: ignoring a pair works in both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
  }
  write(R"({"ignore": [["Ball", "Nope"]]})");
  {
    TestWorld tw({.assetDir = assets.path()});
    EXPECT_TRUE(tw.Logged("physics.json: field \"ignore[0]\": unknown layer \"Nope\""))
        << ::testing::PrintToString(tw.Errors());
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
  }
}

}  // namespace
}  // namespace ampere::testing
