#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/window.h"
#include "tests/render/test_window.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// A box over a white floor, seen from straight above, with the sun low behind it: its shadow
// falls beside it on the floor, where the camera sees it.
const char* kShadeScene = R"({"name": "Shade", "objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 12, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
  {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "shadowStrength": 0.8}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "plane", "castShadows": false,
                                    "material": {"color": "#FFFFFF"}}]},
  {"name": "Box", "position": [-2, 1, 0],
   "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#FFFFFF"}}]}
]})";

// The floor's brightness at a point (the green channel: the floor is grey there, lit or not).
int FloorAt(Window& window, Vec3 point) {
  Vec3 p = Camera::main()->WorldToScreenPoint(point);
  int w = window.drawableWidth(), h = window.drawableHeight();
  std::vector<uint8_t> px = GlRenderer::ReadPixels(w, h);
  return px[(static_cast<size_t>(h - 1 - static_cast<int>(p.y)) * w + static_cast<int>(p.x)) * 4 + 1];
}

TEST(Shadows, FallBesideTheirCasterStayWhileItRestsFollowItWhenItMovesAndGoWhenItCastsNone) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kShadeScene));
  std::string error;
  auto window = OpenTestWindow(w.world(), 540, 960, "shadow test", &error);
  ASSERT_NE(window, nullptr) << error;
  // One unit beyond each box place, along the sun's way (away from the camera's up).
  const Vec3 left{-2, 0, 1.2f}, right{2, 0, 1.2f};
  auto frame = [&] {
    w.StepFrames(1);
    window->Render(w.world());
  };
  frame();
  int shadowed = FloorAt(*window, left), lit = FloorAt(*window, right);
  EXPECT_LT(shadowed, lit * 0.7) << "the shadow beside the box";
  frame();  // nothing moved: the same map serves again
  EXPECT_NEAR(FloorAt(*window, left), shadowed, 4);
  EXPECT_NEAR(FloorAt(*window, right), lit, 4);

  w.Find("Box")->transform().SetPosition({2, 1, 0});
  frame();
  EXPECT_NEAR(FloorAt(*window, left), lit, 4) << "the old shadow is gone";
  EXPECT_LT(FloorAt(*window, right), lit * 0.7) << "and falls beside the box's new place";

  // A renderer that only receives (a floor, a tray) leaves no shadow, though it is still drawn.
  w.Find("Box")->GetComponent<MeshRenderer>()->castShadows = false;
  frame();
  EXPECT_NEAR(FloorAt(*window, right), lit, 4) << "no shadow from a box that casts none";
  EXPECT_GT(FloorAt(*window, {2, 1, 0}), 0) << "the box itself is drawn";
}

}  // namespace
}  // namespace ampere::testing
