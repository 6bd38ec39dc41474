/*
 * Renders small scenes in a real window and compares the pixels read back with what should stand
 * at points projected by the main camera. It also pushes SDL events into the queue and checks what
 * input the world sees after they are polled. The picture tests keep one order: open the scene,
 * open the window, step the world, render, then read the pixels into a Shot.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/rect_transform.h"
#include "tests/render/test_window.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// On a black background the box, wire, sparks and label each have a strong colour of their own, so
// a pixel's colour tells which of them was drawn. The box is unlit so that the light cannot change
// its red.
const char* kScene = R"({"name": "Look", "objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
  {"name": "Sun", "rotation": [40, 20, 0], "components": [{"type": "Light"}]},
  {"name": "Box", "position": [0, 1, 0], "scale": [2, 2, 2],
   "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#FF0000", "lit": false}}]},
  {"name": "Wire", "components": [{"type": "LineRenderer", "startWidth": 0.3, "endWidth": 0.3,
   "material": {"color": "#00FF00"}, "positions": [[-4, -2.5, 0], [4, -2.5, 0]]}]},
  {"name": "Sparks", "position": [0, 4.5, 0], "components": [{"type": "ParticleSystem", "startSpeed": 0,
   "startSize": 0.6, "rateOverTime": 0, "shape": "Point", "startColor": "#FFFF00",
   "bursts": [{"time": 0, "count": 20}]}]},
  {"name": "Patch", "position": [3, 1, 0],
   "components": [{"type": "MeshRenderer", "mesh": "quad",
                   "material": {"mainTexture": "textures/missing.png", "lit": false}}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 200],
       "sizeDelta": [800, 160]},
      {"type": "Text", "text": "LEVEL 12", "fontSize": 110, "color": "#FFFFFF"}]}]}
]})";

// A picture read back from the renderer, four bytes a pixel with the top row first. The tests fill
// it by brace initialisation, so the order of width, height and pixels matters.
struct Shot {
  int w, h;
  std::vector<uint8_t> px;
  // In a picture 960 high, y = 0 reads row 959. The range is not checked here, so x and y must lie
  // inside the picture.
  const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4]; }  // y up
  // Each colour channel may differ by up to 59, which leaves room for blending and smoothed edges:
  // pure red accepts red from 196 and green and blue up to 59. Alpha is ignored.
  bool Is(int x, int y, int r, int g, int b) const {
    const uint8_t* p = at(x, y);
    return std::abs(p[0] - r) < 60 && std::abs(p[1] - g) < 60 && std::abs(p[2] - b) < 60;
  }
  // The bounds are tested before Is reads the pixel, so a rectangle reaching past the picture
  // counts only its inner part. The right and upper edges are excluded.
  int CountIn(Rect r, int cr, int cg, int cb) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.max().y); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.max().x); ++x)
        if (x >= 0 && y >= 0 && x < w && y < h && Is(x, y, cr, cg, cb)) ++n;
    return n;
  }
};

TEST(Render, SceneWithMeshLineParticlesAndTextDrawsWhatShouldBeThere) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kScene));
  // Both messages are expected as soon as the scene is open, before there is a window.
  EXPECT_TRUE(w.Logged("textures/missing.png")) << "a missing texture is reported";
  EXPECT_TRUE(w.Logged("Patch")) << "with the object that wants it";
  std::string error;
  auto window = OpenTestWindow(w.world(), 540, 960, "render test", &error);
  ASSERT_NE(window, nullptr) << error;
  // The burst is due at time 0, but the world must be stepped before there are particles to draw.
  w.StepFrames(2);
  window->Render(w.world());
  Shot s{window->drawableWidth(), window->drawableHeight(), {}};
  s.px = GlRenderer::ReadPixels(s.w, s.h);
  if (const char* out = std::getenv("AMPERE_RENDER_TEST_PNG")) WritePng(out, s.w, s.h, s.px);

  // Not blank: plenty of pixels are not the background.
  int lit = s.CountIn({0, 0, float(s.w), float(s.h)}, 0, 0, 0);
  // Here lit is the number of pixels near the black background, which must stay below 95 percent:
  // under 492480 of the 518400 pixels at 540 by 960.
  EXPECT_LT(lit, s.w * s.h * 95 / 100);

  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  Vec3 box = cam->WorldToScreenPoint({0, 1, 0});
  EXPECT_TRUE(s.Is(int(box.x), int(box.y), 255, 0, 0)) << "box";
  Vec3 wire = cam->WorldToScreenPoint({2, -2.5f, 0});
  EXPECT_TRUE(s.Is(int(wire.x), int(wire.y), 0, 255, 0)) << "line";
  Vec3 sparks = cam->WorldToScreenPoint({0, 4.5f, 0});
  // With no speed and a point shape, the sparks lie on top of one another, so more than 50 of the
  // 400 pixels around that point must be yellow.
  EXPECT_GT(s.CountIn({sparks.x - 10, sparks.y - 10, 20, 20}, 255, 255, 0), 50) << "particles";
  Vec3 patch = cam->WorldToScreenPoint({3, 1, 0});
  EXPECT_TRUE(s.Is(int(patch.x), int(patch.y), 255, 0, 255)) << "the magenta stand-in";

  // The label's rectangle holds text pixels, and only a part of it is covered.
  Rect label = w.Get<RectTransform>("HUD/Label")->screenRect();
  // The label is anchored to the middle of the bottom edge with no sideways offset, so its centre
  // is at half the width.
  EXPECT_NEAR(label.center().x, s.w / 2.0f, 1);
  int white = s.CountIn(label, 255, 255, 255);
  float area = label.width * label.height;
  // No text at all would give 0 and a solid block nearly the whole area; glyphs fall between the
  // two limits.
  EXPECT_GT(white, area * 0.05f);
  EXPECT_LT(white, area * 0.6f);
  // A strip 40 pixels high, starting 2 above the label, must hold no white: the text does not
  // spill over the top.
  EXPECT_EQ(s.CountIn({label.x, label.max().y + 2, label.width, 40}, 255, 255, 255), 0);
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

TEST(Window, MouseDrivesTouchZeroInScreenPixelsAndKeysArriveByName) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": []})"));
  // SDL reads this variable when its video starts, so it is set before the window opens. The final
  // 0 leaves a value already in the environment alone.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window = Window::Open({540, 960, "input test", true, false}, &error);
  ASSERT_NE(window, nullptr) << error;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 200;  // from the top
  // SDL copies the event into its queue, where it waits until PollEvents takes it out.
  SDL_PushEvent(&e);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&k);
  ASSERT_TRUE(window->PollEvents(w.world()));
  w.StepFrames(1);
  Input& in = Input::Of(*w);
  // SDL gives mouse positions in window units from the top, while the input uses drawable pixels
  // from the bottom. At scale 1 the press at (100, 200) becomes (100, 760); with a drawable twice
  // as large it becomes (200, 1520).
  float sx = window->drawableWidth() / 540.0f, sy = window->drawableHeight() / 960.0f;
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(Vec2(in.mousePosition()), Vec2(100 * sx, window->drawableHeight() - 200 * sy));
  // No finger event was pushed: the left button alone must appear as one touch.
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_TRUE(in.GetKeyDown("space"));

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  // A quit event turns the result false, where the mouse and key events above left it true.
  EXPECT_FALSE(window->PollEvents(w.world()));
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

// The opaque coin binds its texture, the line binds its own on the same unit, and the
// transparent coin drawn after the lines must get the coin texture back.
TEST(Render, TransparentMeshesAfterLinesKeepTheirOwnTexture) {
  TestWorld w;
  // Both coins share texture, size and unlit material. Alpha F8 makes the second one transparent
  // yet nearly solid, so the two should look almost the same.
  ASSERT_TRUE(w.OpenScene(R"({"name": "Units", "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
    {"name": "Solid", "position": [-2, 0, 0], "scale": [3, 3, 1], "components": [{"type": "MeshRenderer",
     "mesh": "quad", "material": {"mainTexture": "textures/ui/coin.png", "lit": false}}]},
    {"name": "Wire", "components": [{"type": "LineRenderer", "startWidth": 0.5, "endWidth": 0.5,
     "material": {"mainTexture": "textures/path_line.png"}, "positions": [[-4, -3, 0], [4, -3, 0]]}]},
    {"name": "Glass", "position": [2, 0, 0], "scale": [3, 3, 1], "components": [{"type": "MeshRenderer",
     "mesh": "quad", "material": {"mainTexture": "textures/ui/coin.png", "color": "#FFFFFFF8", "lit": false}}]}
  ]})"));
  std::string error;
  auto window = OpenTestWindow(w.world(), 540, 960, "texture unit test", &error);
  ASSERT_NE(window, nullptr) << error;
  w.StepFrames(1);
  window->Render(w.world());
  Shot s{window->drawableWidth(), window->drawableHeight(),
         GlRenderer::ReadPixels(window->drawableWidth(), window->drawableHeight())};
  Vec3 solid = Camera::main()->WorldToScreenPoint({-2, 0, 0}),
       glass = Camera::main()->WorldToScreenPoint({2, 0, 0});
  const uint8_t* a = s.at(int(solid.x), int(solid.y));
  const uint8_t* b = s.at(int(glass.x), int(glass.y));
  // The solid coin is checked first, so that the comparison below cannot pass on two equally wrong
  // pictures.
  EXPECT_TRUE(a[0] > 200 && a[2] < 160) << "the coin's middle is gold";
  // Over black, an alpha of 248 of 255 darkens a channel by at most about 7, well within the
  // tolerance of 24.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(b[c], a[c], 24) << "channel " << c;
}

}  // namespace
}  // namespace ampere::testing
