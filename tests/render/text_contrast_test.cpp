// Every text of the shipped screens is readable at arm's length on a 412 x 915 dp portrait phone:
// its colour against the pixels really drawn behind its glyphs meets WCAG's ratio (4.5:1, 3:1 for
// large text: 18.67 dp and up, as every text is Comfortaa Bold), and nothing is under 12 dp. The
// icons (key, video, lock, ...) stand out of what they are drawn on by 3:1, WCAG's ratio for
// the shapes a player must make out. Each screen is drawn whole and again without each text or
// icon (ones far apart leave together): the pixels one changes are its own, and the second
// picture holds what really lies behind them (shadows included).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "engine/render/gl_renderer.h"
#include "engine/render/window.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/template.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/render/test_window.h"
#include "tests/support/test_world.h"

namespace ampere::testing::contrast {
namespace {

// Half the phone's pixels (pixel ratio 1.3125): the same layout in dp, a quarter of the work.
constexpr int kWidth = 541, kHeight = 1201;
constexpr float kPixelsPerDp = kWidth / 412.0f;
constexpr float kLargeDp = 18.67f;  // 14 pt bold
constexpr float kSmallestDp = 12;
constexpr double kIconRatio = 3;
// The icons (textures/ui/): white shapes tinted by their image's colour, so drawn in one colour as glyphs are
// (the coin is a picture, and always beside its number).
const char* const kIcons[] = {"key",  "video", "retry",      "settings",  "close",
                              "lock", "check", "icon_phone", "icon_plug", "shop"};
// Fainter icons are states drawn faint on purpose (an empty key slot, a padlock on a tile), not
// shapes a player must make out.
constexpr float kFaintIcon = 0.65f;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(double r, double g, double b) {
  return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

std::string PathOf(const Object& o) {
  std::string path;
  for (const Transform* t = &o.transform(); t; t = t->parent()) path = "/" + t->object().name() + path;
  return path.substr(1);
}

struct Screen {
  const char* name;
  const char* scene;
  std::vector<const char*> open;   // switched on in this order; the last one's texts are measured
  std::vector<const char*> close;  // switched off after (faces that take turns)
  const char* placed = nullptr;    // a template placed over the scene first (the fake advert)
};

// The screens over a level, and the levels whose own labels differ (help chips, gate signs, the
// timing bar's hint, the swing level's prompts). An empty `open` measures every text on screen.
const Screen kScreens[] = {
    {"boot", "scenes/Boot.json", {}, {}},
    {"loading", "scenes/MainMenu.json", {}, {}},
    {"level 1", "scenes/Level1.json", {}, {}},
    {"near miss", "scenes/Level1.json", {"Canvas/NearMiss"}, {}},
    {"throw", "scenes/Level18.json", {}, {}},
    {"push, moves left", "scenes/Level24.json", {}, {}},
    {"flip, jumps left", "scenes/Level27.json", {}, {}},
    {"overloaded phone", "scenes/PinOverload1.json", {}, {}},
    {"ball maze", "scenes/BallMaze1.json", {}, {}},
    {"zigzag", "scenes/Level10.json", {}, {}},
    {"timing bar", "scenes/Level12.json", {}, {}},
    {"timing bar, running", "scenes/Level12.json", {"BarCanvas/Timing/Meter"}, {}},
    {"swing", "scenes/Level16.json", {}, {}},
    {"swing, hold", "scenes/Level16.json", {"Hints/TapHold"}, {}},
    {"swing, release", "scenes/Level16.json", {"Hints/Release"}, {}},
    {"slide", "scenes/Level22.json", {}, {}},
    {"basket", "scenes/BasketLevel1.json", {}, {}},
    {"pins", "scenes/PinPull1.json", {}, {}},
    {"turn maze", "scenes/TurnMaze1.json", {}, {}},
    {"rope", "scenes/RopeCut1.json", {}, {}},
    {"shield HUD",
     "scenes/Level1.json",
     {"Canvas/HUD", "Canvas/HUD/Shield", "Canvas/HUD/ShieldShopButtons/PhoneShopButton",
      "Canvas/HUD/ShieldShopButtons/ChargerShopButton", "Canvas/HUD"},
     {"Canvas/HUD/ShopButtons"}},
    {"settings",
     "scenes/Level1.json",
     {"Canvas/SettingsPopup/Popup/GroupA", "Canvas/SettingsPopup/Popup"},
     {"Canvas/SettingsPopup/Popup/GroupB"}},
    {"settings with privacy",
     "scenes/Level1.json",
     {"Canvas/SettingsPopup/Popup/GroupB", "Canvas/SettingsPopup/Popup"},
     {"Canvas/SettingsPopup/Popup/GroupA"}},
    {"settings, switches off",
     "scenes/Level1.json",
     {"Canvas/SettingsPopup/Popup/GroupA", "Canvas/SettingsPopup/Popup/Switches/Sound/Off",
      "Canvas/SettingsPopup/Popup/Switches/Music/Off", "Canvas/SettingsPopup/Popup/Switches/Vibration/Off",
      "Canvas/SettingsPopup/Popup"},
     {"Canvas/SettingsPopup/Popup/GroupB", "Canvas/SettingsPopup/Popup/Switches/Sound/On",
      "Canvas/SettingsPopup/Popup/Switches/Music/On", "Canvas/SettingsPopup/Popup/Switches/Vibration/On"}},
    {"fail panel", "scenes/Level1.json", {"Canvas/FailPanel"}, {}},
    {"win panel", "scenes/Level1.json", {"Canvas/WinPanel"}, {}},
    {"win panel, next",
     "scenes/Level1.json",
     {"Canvas/WinPanel/NextButton", "Canvas/WinPanel/Reward", "Canvas/WinPanel"},
     {"Canvas/MultiplierBar", "Canvas/WinPanel/UnlockMeter"}},
    {"unlock face",
     "scenes/Level1.json",
     {"Canvas/WinPanel", "Canvas/WinPanel/UnlockMeter/UnlockFace", "Canvas/WinPanel"},
     {"Canvas/WinPanel/UnlockMeter/FillFace"}},
    {"bonus panel", "scenes/Level1.json", {"Canvas/BonusPanel"}, {}},
    {"chest", "scenes/Level1.json", {"Canvas/ChestPanel"}, {}},
    {"chest, keys spent",
     "scenes/Level1.json",
     {"Canvas/ChestPanel/ExtraKeys", "Canvas/ChestPanel/NoThanks", "Canvas/ChestPanel"},
     {"Canvas/ChestPanel/Cases"}},
    {"chest, charger won",
     "scenes/Level1.json",
     {"Canvas/ChestPanel/Won", "Canvas/ChestPanel/KeysOver", "Canvas/ChestPanel"},
     {"Canvas/ChestPanel/Cases"}},
    {"leaderboard", "scenes/Level1.json", {"Canvas/LeaderBoard"}, {}},
    {"multiplier bar", "scenes/Level1.json", {"Canvas/MultiplierBar"}, {}},
    {"phone shop", "scenes/Level1.json", {"Canvas/PhoneShop/Panel"}, {}},
    {"phone shop, videos earned",
     "scenes/Level1.json",
     {"Canvas/PhoneShop/Panel/Card/Star/PhoneStar0/Earned",
      "Canvas/PhoneShop/Panel/Card/Star/PhoneStar3/Earned", "Canvas/PhoneShop/Panel"},
     {}},
    {"charger shop", "scenes/Level1.json", {"Canvas/ChargerShop/Panel"}, {}},
    {"no video", "scenes/Level1.json", {"Canvas/NoVideoPopup"}, {}},
    {"advert", "scenes/Level1.json", {"AdOverlay"}, {}, "prefabs/AdOverlay.json"},
    {"advert, close", "scenes/Level1.json", {"AdOverlay/Close", "AdOverlay"}, {}, "prefabs/AdOverlay.json"},
};

bool IsIcon(const Image& image) {
  std::filesystem::path sprite = image.sprite.path;
  if (sprite.parent_path() != "textures/ui") return false;
  std::string stem = sprite.stem().string();
  return std::any_of(std::begin(kIcons), std::end(kIcons), [&](const char* i) { return stem == i; });
}

// What is measured: a text, or an icon.
struct Mark {
  Graphic* graphic;
  Text* text;  // null: an icon
};

struct Measure {
  std::string what;
  double ratio;  // the glyphs' (the icon's) tenth-worst pixel
  float dp;
  bool icon;
};

std::vector<uint8_t> Draw(Window& window, World& world) {
  window.Render(world);
  return GlRenderer::ReadPixels(window.drawableWidth(), window.drawableHeight());
}

// The size the text is drawn at, in dp: its font size after best fit, times its scale on screen.
float DrawnDp(Text& text) {
  float used = text.fontSize;
  text.LayoutQuads(&used);
  RectTransform* rt = text.rectTransform();
  float scale = rt && rt->rect().height > 0 ? rt->screenRect().height / rt->rect().height : 1;
  return used * scale / kPixelsPerDp;
}

// Where a text or icon may draw, in screen pixels (y up): its rectangle and half its height around
// it (a glyph may stand out of its box), inside the picture.
struct Region {
  int x0, y0, x1, y1;
  bool Meets(const Region& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Region RegionOf(Graphic& graphic, int width, int height) {
  RectTransform* rt = graphic.rectTransform();
  if (!rt) return {0, 0, width, height};
  Rect r = rt->screenRect();
  float m = r.height / 2;
  return {std::clamp(static_cast<int>(r.x - m), 0, width), std::clamp(static_cast<int>(r.y - m), 0, height),
          std::clamp(static_cast<int>(r.max().x + m), 0, width),
          std::clamp(static_cast<int>(r.max().y + m), 0, height)};
}

std::vector<Measure> MeasureMarks(Window& window, World& world, const std::vector<Mark>& marks,
                                  const std::string& name) {
  const int width = window.drawableWidth(), height = window.drawableHeight();
  std::vector<uint8_t> whole = Draw(window, world);
  if (const char* dir = std::getenv("AMPERE_CONTRAST_PNG"))
    WritePng(std::string(dir) + "/" + name + ".png", width, height, whole);
  // Marks whose regions are apart are taken away together: one picture serves them all.
  std::vector<Region> regions;
  std::vector<std::vector<size_t>> groups;
  for (size_t n = 0; n < marks.size(); ++n) {
    regions.push_back(RegionOf(*marks[n].graphic, width, height));
    auto apart = [&](const std::vector<size_t>& g) {
      return std::none_of(g.begin(), g.end(), [&](size_t k) { return regions[k].Meets(regions[n]); });
    };
    auto g = std::find_if(groups.begin(), groups.end(), apart);
    if (g != groups.end())
      g->push_back(n);
    else
      groups.push_back({n});
  }
  std::vector<Measure> out;
  for (const std::vector<size_t>& group : groups) {
    std::vector<Color> colours;
    for (size_t n : group) {
      colours.push_back(marks[n].graphic->color);
      marks[n].graphic->color.a = 0;
    }
    std::vector<uint8_t> behind = Draw(window, world);
    for (size_t i = 0; i < group.size(); ++i) marks[group[i]].graphic->color = colours[i];
    for (size_t i = 0; i < group.size(); ++i) {
      const Mark& mark = marks[group[i]];
      const Color colour = colours[i];
      const Region& at = regions[group[i]];
      // Its own alpha and the fades of the groups above it.
      double a = std::clamp(colour.a * CanvasGroup::On(mark.graphic->object()).alpha, 0.0f, 1.0f);
      std::vector<double> ratios;
      for (int y = at.y0; y < at.y1; ++y)
        for (int x = at.x0; x < at.x1; ++x) {
          size_t p = (static_cast<size_t>(height - 1 - y) * width + x) * 4;  // rows run top down
          int change = std::abs(whole[p] - behind[p]) + std::abs(whole[p + 1] - behind[p + 1]) +
                       std::abs(whole[p + 2] - behind[p + 2]);
          if (change < 24) continue;
          double r = behind[p] / 255.0, g = behind[p + 1] / 255.0, b = behind[p + 2] / 255.0;
          // Its one colour over what is behind, not the blend of its anti-aliased edge.
          double drawn =
              Luminance(colour.r * a + r * (1 - a), colour.g * a + g * (1 - a), colour.b * a + b * (1 - a));
          ratios.push_back(Ratio(drawn, Luminance(r, g, b)));
        }
      if (ratios.size() < 8) continue;  // covered or off screen: nothing a player sees
      std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 10, ratios.end());
      std::string what = PathOf(mark.graphic->object());
      what += mark.text ? " \"" + mark.text->text + "\"" : " (icon)";
      out.push_back({what, ratios[ratios.size() / 10], mark.text ? DrawnDp(*mark.text) : 0, !mark.text});
    }
  }
  return out;
}

TEST(TextContrast, EveryTextOfEveryScreenMeetsItsContrastRatioAndSize) {
  std::vector<std::string> faults;
  std::string table;
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    TestWorld w;
    ASSERT_TRUE(w.OpenSceneFile(s.scene));
    if (s.placed) {
      std::string error;
      auto tmpl = Assets::Load<Template>(s.placed, &error);
      ASSERT_TRUE(tmpl) << error;
      ASSERT_NE(SceneLoader::Of(w.world()).Instantiate(*tmpl), nullptr) << s.placed;
    }
    std::string error;
    auto window = OpenTestWindow(w.world(), kWidth, kHeight, "contrast", &error);
    ASSERT_NE(window, nullptr) << error;
    w.StepSeconds(0.25);
    for (const char* path : s.open) {
      Object* o = w.Find(path);
      ASSERT_NE(o, nullptr) << path;
      o->SetActive(true);
    }
    for (const char* path : s.close) {
      Object* o = w.Find(path);
      ASSERT_NE(o, nullptr) << path;
      o->SetActive(false);
    }
    w.StepSeconds(1.0);  // pops and slides have settled, numbers have ticked
    Object* root = s.open.empty() ? nullptr : w.Find(s.open.back());
    auto inside = [root](Graphic& g) {
      if (!root) return true;
      for (Transform* p = &g.object().transform(); p; p = p->parent())
        if (&p->object() == root) return true;
      return false;
    };
    auto shown = [](Graphic& g) { return g.isActiveAndEnabled() && g.color.a > 0.02f; };
    std::vector<Mark> marks;
    for (Text* t : w->FindObjectsOfType<Text>()) {
      bool blank = t->text.find_first_not_of(" \n") == std::string::npos;
      // A drop shadow ("...Shadow") is drawn to lift the words above it, not to be read itself.
      bool shadow = t->object().name().ends_with("Shadow");
      if (shown(*t) && !blank && !shadow && inside(*t)) marks.push_back({t, t});
    }
    for (Image* i : w->FindObjectsOfType<Image>())
      if (shown(*i) && i->color.a >= kFaintIcon && IsIcon(*i) && inside(*i)) marks.push_back({i, nullptr});
    for (const Measure& m : MeasureMarks(*window, w.world(), marks, s.name)) {
      bool large = m.dp >= kLargeDp;
      double need = m.icon ? kIconRatio : large ? 3.0 : 4.5;
      char line[512];
      if (m.icon)
        std::snprintf(line, sizeof line, "%s: %s %.2f:1", s.name, m.what.c_str(), m.ratio);
      else
        std::snprintf(line, sizeof line, "%s: %s %.2f:1 at %.1f dp", s.name, m.what.c_str(), m.ratio, m.dp);
      table += std::string(line) + "\n";
      if (m.ratio < need) {
        char needs[32];
        std::snprintf(needs, sizeof needs, " (needs %g:1)", need);
        faults.push_back(line + std::string(needs));
      }
      if (!m.icon && m.dp < kSmallestDp) faults.push_back(std::string(line) + " (under 12 dp)");
    }
  }
  if (std::getenv("AMPERE_CONTRAST_TABLE")) std::fputs(table.c_str(), stdout);
  EXPECT_EQ(faults, std::vector<std::string>{}) << "texts and icons a player cannot make out";
}

}  // namespace
}  // namespace ampere::testing::contrast
