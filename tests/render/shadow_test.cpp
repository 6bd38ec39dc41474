#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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

// A raised strip along z over a floor, seen from straight above, the sun low and to one side: the
// strip's shadow on the floor has a straight edge along z, slanted across the shadow map's
// texels. Alone, and with a caster far off that stretches the scene (a drift level's sea), the
// edge stays straight on screen: the map covers what the camera sees, not all that casts.
TEST(Shadows, AnEdgeAcrossTheMapsTexelsStaysStraight) {
  struct Case {
    const char* name;
    const char* far;
  } cases[] = {{"the strip alone", ""},
               {"a far caster", R"(, {"name": "Far", "position": [60, 0.5, 70], "scale": [4, 1, 4],
                   "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#FFFFFF"}}]})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    ASSERT_TRUE(w.OpenScene(std::string(R"({"name": "Edge", "objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 12, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "shadowStrength": 0.8}]},
      {"name": "Floor", "scale": [4, 1, 4], "components": [{"type": "MeshRenderer", "mesh": "plane",
                                        "castShadows": false, "material": {"color": "#FFFFFF"}}]},
      {"name": "Strip", "position": [1, 1, 0], "scale": [1.5, 0.2, 30],
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#FFFFFF"}}]})") +
                            c.far + "]}"));
    std::string error;
    auto window = OpenTestWindow(w.world(), 540, 960, "shadow edge test", &error);
    ASSERT_NE(window, nullptr) << error;
    w.StepFrames(1);
    window->Render(w.world());
    int width = window->drawableWidth(), height = window->drawableHeight();
    std::vector<uint8_t> px = GlRenderer::ReadPixels(width, height);
    auto green = [&](int x, int y) { return px[(static_cast<size_t>(y) * width + x) * 4 + 1]; };
    Camera& cam = *Camera::main();
    // The shadow falls 0.84 units (1 / tan 50) towards the sun's side: half a unit to the left.
    int lit = green(static_cast<int>(cam.WorldToScreenPoint({-3, 0, 0}).x), height / 2);
    int dark = green(static_cast<int>(cam.WorldToScreenPoint({0.1f, 0, 0}).x), height / 2);
    ASSERT_LT(dark, lit * 0.7) << "the strip's shadow beside it";
    float mid = 0.5f * static_cast<float>(lit + dark);
    // Where each row crosses from lit to shadow, to a fraction of a pixel.
    float lo = 1e9f, hi = -1e9f;
    for (int y = height / 4; y < height * 3 / 4; ++y) {
      int x = static_cast<int>(cam.WorldToScreenPoint({-3, 0, 0}).x);
      while (x < width - 1 && green(x + 1, y) > mid) ++x;
      float edge =
          static_cast<float>(x) + (static_cast<float>(green(x, y)) - mid) /
                                      std::max(1.0f, static_cast<float>(green(x, y) - green(x + 1, y)));
      lo = std::min(lo, edge), hi = std::max(hi, edge);
    }
    EXPECT_LT(hi - lo, 1.5f) << "the edge wanders by " << hi - lo << " px along its length";
  }
}

}  // namespace
}  // namespace ampere::testing
