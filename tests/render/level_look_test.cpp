// What a player sees of a shipped level on screens of three shapes: the HUD's level text at the
// top and readable, the phone and the charger on screen in their own colours, the whole board
// below the HUD, and a picture that is neither blank nor one flat colour. Then the phone shop
// opened over it: the whole card on screen, its price and its close button drawn and readable.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/rect_transform.h"
#include "tests/render/test_window.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

struct Pixels {
  int w, h;
  std::vector<uint8_t> px;
  const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4]; }  // y up
  template <class F>
  int Count(Rect r, F pred) const {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(h, static_cast<int>(r.max().y)); ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(w, static_cast<int>(r.max().x)); ++x)
        if (pred(at(x, y))) ++n;
    return n;
  }
};

bool Dark(const uint8_t* p) { return p[0] + p[1] + p[2] < 3 * 90; }
bool White(const uint8_t* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; }
bool Mint(const uint8_t* p) { return p[1] > 140 && p[1] > p[0] + 50 && p[1] > p[2] + 10; }
bool Cream(const uint8_t* p) { return p[0] > 200 && p[1] > 190 && p[2] > 150 && p[0] > p[2] + 10; }
bool Sky(const uint8_t* p) { return p[2] > 200 && p[2] > p[0] + 80; }

struct Screen {
  const char* name;
  int width, height;  // small enough for any virtual screen; the shapes are what matter
};
const Screen kScreens[] = {{"9:16", 540, 960}, {"9:19.5", 432, 936}, {"3:4", 720, 960}};

bool Inside(Rect r, const Pixels& p) { return r.x >= 0 && r.y >= 0 && r.max().x <= p.w && r.max().y <= p.h; }

TEST(LevelLook, PhoneChargerBoardAndHudAreWhereAPlayerLooksOnEveryScreenShape) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    TestWorld w;
    ASSERT_TRUE(w.OpenSceneFile("scenes/Level1.json"));
    std::string error;
    auto window = OpenTestWindow(w.world(), s.width, s.height, "level look", &error);
    ASSERT_NE(window, nullptr) << error;
    w.StepSeconds(1);  // the HUD has slid in
    window->Render(w.world());
    Pixels p{window->drawableWidth(), window->drawableHeight(), {}};
    p.px = GlRenderer::ReadPixels(p.w, p.h);
    Rect all{0, 0, static_cast<float>(p.w), static_cast<float>(p.h)};
    float area = all.width * all.height;

    // Neither blank nor flat: sky around, a cream board taking a good part of the screen.
    EXPECT_GT(p.Count(all, Cream), area * 0.25f) << "the board's floor";
    EXPECT_GT(p.Count(all, Sky), area * 0.05f) << "the sky around the board";
    EXPECT_LT(p.Count(all, Sky), area * 0.6f);

    // The level text: in the top eighth, inside the screen, white glyphs on its pill.
    Rect level = w.Get<RectTransform>("Canvas/HUD/LevelShow/LevelText")->screenRect();
    EXPECT_GT(level.y, p.h * 7 / 8.0f);
    EXPECT_LE(level.max().y, p.h);
    EXPECT_GE(level.x, 0);
    EXPECT_LE(level.max().x, p.w);
    int glyphs = p.Count(level, White);
    EXPECT_GT(glyphs, level.width * level.height * 0.02f) << "LEVEL text drawn";
    EXPECT_LT(glyphs, level.width * level.height * 0.5f);

    // The whole board below the HUD and inside the screen.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    float hudBottom = w.Get<RectTransform>("Canvas/HUD/Progress")->screenRect().y;
    for (float x : {-3.8f, 3.8f})
      for (float z : {-6.3f, 6.3f}) {
        Vec3 c = cam->WorldToScreenPoint({x, -4.4f, z});
        EXPECT_GE(c.x, 0) << x << "," << z;
        EXPECT_LE(c.x, p.w) << x << "," << z;
        EXPECT_GE(c.y, 0) << x << "," << z;
        EXPECT_LT(c.y, hudBottom) << "board corner " << x << "," << z << " under the HUD";
      }

    // The help chip: whole on screen, on the board's floor above its bottom rail (a rail running
    // through the chip cuts it) and clear of the phone it talks about.
    Rect help = w.Get<RectTransform>("Canvas/Help")->screenRect();
    EXPECT_TRUE(Inside(help, p)) << "the help chip is cut at an edge";
    float rail = cam->WorldToScreenPoint({0, -4.4f, -5.9f}).y;
    EXPECT_GT(help.y, rail) << "the help chip crosses the board's bottom rail";
    float z = w.Find("Mover")->transform().position().z + 2.5f;  // where Level1 pins it
    EXPECT_GT(help.x, cam->WorldToScreenPoint({-3.6f, -4.4f, z}).x)
        << "the left rail runs through the help chip";
    EXPECT_LT(help.max().x, cam->WorldToScreenPoint({3.6f, -4.4f, z}).x) << "the right rail runs through it";
    Vec3 phoneTop = cam->WorldToScreenPoint(w.Find("Mover")->transform().position() + Vec3(0, 0, 1.2f));
    EXPECT_GT(help.y, phoneTop.y) << "the help chip covers the phone";

    // The phone (dark body) and the charger (mint plug) where the camera puts them.
    float r = p.w / 30.0f;
    Object* phoneObject = w.Find("Mover/Phone");
    Object* chargerObject = w.Find("Charger");
    ASSERT_NE(phoneObject, nullptr);
    ASSERT_NE(chargerObject, nullptr);
    Vec3 phone = cam->WorldToScreenPoint(phoneObject->transform().position());
    EXPECT_GT(p.Count({phone.x - r, phone.y - r, 2 * r, 2 * r}, Dark), r * r) << "phone";
    Vec3 charger = cam->WorldToScreenPoint(chargerObject->transform().position());
    EXPECT_GT(p.Count({charger.x - r, charger.y - r, 2 * r, 2 * r}, Mint), r * r) << "charger";
    if (const char* out = std::getenv("AMPERE_LOOK_PNG"))
      WritePng(std::string(out) + "-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png",
               p.w, p.h, p.px);
  }
}

TEST(LevelLook, TheShopCardWithItsPriceAndCloseButtonIsWholeOnEveryScreenShape) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    TestWorld w;
    ASSERT_TRUE(w.OpenSceneFile("scenes/Level1.json"));
    std::string error;
    auto window = OpenTestWindow(w.world(), s.width, s.height, "shop look", &error);
    ASSERT_NE(window, nullptr) << error;
    w.StepSeconds(0.5);
    ASSERT_TRUE(w.PlayScript("click Canvas/HUD/ShopButtons/PhoneShopButton\n", 1)) << "the shop opens";
    window->Render(w.world());
    Pixels p{window->drawableWidth(), window->drawableHeight(), {}};
    p.px = GlRenderer::ReadPixels(p.w, p.h);

    const std::string card = "Canvas/PhoneShop/Panel/Card";
    EXPECT_TRUE(Inside(w.Get<RectTransform>(card)->screenRect(), p)) << "the card is cut at an edge";
    // The price: Ink digits on its Mint button; the close button: a white cross on its Ink disc.
    struct Part {
      const char* path;
      bool (*glyph)(const uint8_t*);
    };
    for (Part part : {Part{"/HotButtons/Price", Dark}, Part{"/Close", White}}) {
      SCOPED_TRACE(part.path);
      Rect r = w.Get<RectTransform>(card + part.path)->screenRect();
      EXPECT_TRUE(Inside(r, p));
      int drawn = p.Count(r, part.glyph);
      EXPECT_GT(drawn, r.width * r.height * 0.03f) << "drawn";
      EXPECT_LT(drawn, r.width * r.height * 0.6f) << "readable against its button";
    }
    if (const char* out = std::getenv("AMPERE_LOOK_PNG"))
      WritePng(
          std::string(out) + "-shop-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png",
          p.w, p.h, p.px);
  }
}

}  // namespace
}  // namespace ampere::testing
