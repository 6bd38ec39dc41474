/*
 * Checks that the renderer stops redrawing the 3D scene while a nearly opaque, screen-wide image
 * hides it, and picks it up again at the right moment. Each test builds a scene from JSON, opens a
 * real window, then steps, renders and reads the pixels back. The first combines the renderer's
 * mesh count with the red seen at two world points, so it can tell a kept picture from a fresh
 * one. The second watches a camera that draws over the interface, which has to stay live
 * meanwhile.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/image.h"
#include "tests/render/test_window.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// A red box behind a screen-wide, nearly opaque blue backdrop (a win screen's).
const char* kCoveredScene = R"({"name": "Covered", "objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
  {"name": "Box", "scale": [2, 2, 2],
   "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#FF0000", "lit": false}}]},
  {"name": "Screen", "components": [{"type": "Canvas"}], "children": [
    {"name": "Backdrop", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#0000FFEB"}]}]}
]})";

TEST(CoveredScreen, KeepsThePictureUnderABackdropAndDrawsTheSceneAgainWhenItCloses) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kCoveredScene));
  std::string error;
  auto window = OpenTestWindow(w.world(), 540, 960, "covered screen test", &error);
  ASSERT_NE(window, nullptr) << error;
  const int width = window->drawableWidth(), height = window->drawableHeight();
  auto frame = [&] {
    w.StepFrames(1);
    window->Render(w.world());
    return window->renderer().stats().meshes;
  };
  // Samples the last rendered frame, so call frame() first; the point must project inside the
  // window, as the index is not bounds-checked.
  auto redAt = [&](Vec3 point) {
    Vec3 p = Camera::main()->WorldToScreenPoint(point);
    std::vector<uint8_t> px = GlRenderer::ReadPixels(width, height);
    // Screen y runs up but the rows read back run top down: in a 960-pixel-high window, y 480 is
    // row 479. Offset 0 of the four bytes is red.
    return px[(static_cast<size_t>(height - 1 - static_cast<int>(p.y)) * width + static_cast<int>(p.x)) * 4];
  };
  const Vec3 middle{0, 0, 0}, aside{3, 0, 0};

  EXPECT_GT(frame(), 0) << "drawn once under the backdrop";
  // The backdrop's alpha EB is 235 of 255, so plain blending leaves about 20 of a full red 255:
  // above 8, yet far from the 200 expected uncovered.
  EXPECT_GT(redAt(middle), 8) << "and showing through it faintly";
  w.Find("Box")->transform().SetPosition(aside);
  EXPECT_EQ(frame(), 0) << "then kept, not drawn again";
  // The box has already moved aside, so red still in the middle can only come from the kept
  // picture.
  EXPECT_GT(redAt(middle), 8);

  w.Find("Screen/Backdrop")->SetActive(false);
  EXPECT_GT(frame(), 0) << "the backdrop closed: the scene is drawn again";
  EXPECT_GT(redAt(aside), 200) << "where the box is now";
  EXPECT_LT(redAt(middle), 8) << "and not where it was";

  // A see-through screen over the whole view covers nothing: the scene is drawn every frame.
  w.Find("Screen/Backdrop")->SetActive(true);
  w.Get<Image>("Screen/Backdrop")->color.a = 0.5f;
  // Not checked, because the first frame after a change may draw anyway; only a second one shows
  // that nothing is being kept.
  frame();
  EXPECT_GT(frame(), 0);
}

// A turntable camera over the interface (the unlock face's phone) under the same backdrop: it
// shows what lives now, though the picture under the interface is kept.
const char* kTurntableScene = R"({"name": "Turntable", "objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
  {"name": "StageCam", "position": [100, 0, -10],
   "components": [{"type": "Camera", "overUi": true, "depth": 1, "clearFlags": "Depth"}]},
  {"name": "Phone", "active": false, "position": [100, 0, 0], "scale": [4, 4, 4],
   "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#00FF00", "lit": false}}]},
  {"name": "Screen", "components": [{"type": "Canvas"}], "children": [
    {"name": "Backdrop", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#0000FFEB"}]}]}
]})";

TEST(CoveredScreen, ACameraOverTheInterfaceShowsMeshesSwitchedOnWhileThePictureIsKept) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kTurntableScene));
  w.Get<Camera>("StageCam")->screenRect = {0, 0, 200, 200};  // a UiViewport's place
  std::string error;
  auto window = OpenTestWindow(w.world(), 540, 960, "turntable test", &error);
  ASSERT_NE(window, nullptr) << error;
  const int width = window->drawableWidth(), height = window->drawableHeight();
  auto greenAtRectMiddle = [&] {
    w.StepFrames(1);
    window->Render(w.world());
    std::vector<uint8_t> px = GlRenderer::ReadPixels(width, height);
    // The middle of the 200 by 200 rectangle in the bottom left corner, with + 1 picking the green
    // byte.
    return px[(static_cast<size_t>(height - 1 - 100) * width + 100) * 4 + 1];
  };
  EXPECT_LT(greenAtRectMiddle(), 100) << "nothing on the stage yet; the picture is kept from here";
  // One more frame with nothing changed, so that the phone is switched on when the picture is
  // already being reused.
  greenAtRectMiddle();
  w.Find("Phone")->SetActive(true);
  EXPECT_GT(greenAtRectMiddle(), 200) << "the phone switched on later is drawn by the stage camera";
}

}  // namespace
}  // namespace ampere::testing
