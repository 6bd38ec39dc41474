/*
 * Opens a small scene per case, moves the phone and checks where the camera ends up, for the
 * virtual camera with and without an axis lock and for the rigid follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/camera_rig.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

TEST(Camera, RigLocksAndTheRigidFollow) {
  struct Case {
    const char* name;
    std::string camera;  // components on the camera object
    Vec3 expected;       // camera position once the phone stands at (2, -4, 3)
  };
  const std::string rig = R"({ "type": "VirtualCamera", "follow": "Phone", "followOffset": [0, 10, -1] })";
  // The phone at (2, -4, 3) plus the offset (0, 10, -1) gives (2, 6, 2). A lock overrides one axis
  // of that; LockCameraInY also reads its value from `mXpos`.
  const Case cases[] = {
      {"rig alone", rig, {2, 6, 2}},
      {"locked in x", rig + R"(, { "type": "LockCameraInX", "mXpos": 0.5 })", {0.5f, 6, 2}},
      {"locked in y", rig + R"(, { "type": "LockCameraInY", "mXpos": 7 })", {2, 7, 2}},
      {"rigid follow keeps the start offset", R"({ "type": "CameraFollow", "player": "Phone" })", {2, 6, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestWorld w;
    ASSERT_TRUE(w.OpenScene(R"({ "name": "C", "objects": [
      { "name": "Phone", "position": [0, 0, 0] },
      { "name": "Cam", "position": [0, 10, -1], "components": [ )" +
                            c.camera + R"( ] } ] })"));
    // This frame runs before the phone moves, so the rigid follow takes its offset from the
    // starting positions.
    w.StepFrames(1);
    w.Find("Phone")->transform().SetPosition({2, -4, 3});
    w.StepFrames(1);
    Vec3 p = w.Find("Cam")->transform().position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
  }
}

}  // namespace
}  // namespace ampere::game
