// Colour is never the only cue: each pair a player must tell apart keeps a lightness step (CIE L*)
// as players with deuteranopia, protanopia and tritanopia see it (Machado, Oliveira and Fernandes
// 2009 at full severity, in linear RGB), or carries a shape cue besides its colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/phone_levels/racast_reflect.h"
#include "tests/support/test_world.h"

namespace ampere::game::colour_cues {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
struct Vision {
  const char* name;
  Matrix m;
};
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};
constexpr double kStep = 20;                                // L* apart: a step a glance reads
const Color kCream{1.0f, 0xF3 / 255.0f, 0xDC / 255.0f, 1};  // the boards the gates stand on

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Lightness as `v` sees the colour laid over `under` with its alpha.
double Lightness(Color c, const Vision& v, Color under = kCream) {
  double rgb[3] = {Linear(c.r) * c.a + Linear(under.r) * (1 - c.a),
                   Linear(c.g) * c.a + Linear(under.g) * (1 - c.a),
                   Linear(c.b) * c.a + Linear(under.b) * (1 - c.a)};
  double seen[3];
  for (int i = 0; i < 3; ++i)
    seen[i] = std::clamp(v.m[i][0] * rgb[0] + v.m[i][1] * rgb[1] + v.m[i][2] * rgb[2], 0.0, 1.0);
  double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
  double f = y > 0.008856 ? std::cbrt(y) : 7.787 * y + 16.0 / 116;
  return 116 * f - 16;
}

Color ColourOf(testing::TestWorld& w, const std::string& path) {
  Object* o = w.Find(path);
  EXPECT_NE(o, nullptr) << path;
  if (!o) return Color::Clear();
  if (auto* image = o->GetComponent<Image>()) return image->color;
  if (auto* mesh = o->GetComponent<MeshRenderer>()) return mesh->material().color;
  ADD_FAILURE() << path << " has no colour";
  return Color::Clear();
}

TEST(ColourCues, EachPairKeepsALightnessStepInEveryColourVision) {
  struct Pair {
    const char* scene;
    const char* what;
    const char* a;
    const char* b;
  };
  const Pair pairs[] = {
      {"scenes/Level12.json", "timing bar: band and track", "BarCanvas/Timing/Meter/Band",
       "BarCanvas/Timing/Meter/Track"},
      {"scenes/Level13.json", "timing bar: band and track", "BarCanvas/Timing/Meter/Band",
       "BarCanvas/Timing/Meter/Track"},
      {"scenes/BasketLevel2.json", "plus and minus gate signs", "GateX3/Label/Text", "MinusGate/Label/Text"},
      {"scenes/BasketLevel2.json", "plus and minus gate bars", "GateX3/Bar", "MinusGate/Bar"},
      {"scenes/TurnMaze2.json", "plus and minus gate signs", "Gate/Label/Text", "MinusGate/Label/Text"},
      {"scenes/TurnMaze2.json", "plus and minus gate bars", "Gate/Bar", "MinusGate/Bar"},
  };
  std::vector<std::string> faults;
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.scene);
    testing::TestWorld w;
    ASSERT_TRUE(w.OpenSceneFile(p.scene));
    Color a = ColourOf(w, p.a), b = ColourOf(w, p.b);
    for (const Vision& v : kVisions) {
      double step = std::abs(Lightness(a, v) - Lightness(b, v));
      if (step < kStep)
        faults.push_back(std::string(p.scene) + ": " + p.what + " " + std::to_string(step) + " L* apart in " +
                         v.name);
    }
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// The aimed path: white while it misses, Mint and wider once it reaches the charger.
TEST(ColourCues, TheAimedPathThatReachesTheChargerIsWiderAndLighterApart) {
  testing::TestWorld w;
  ASSERT_TRUE(w.OpenSceneFile("scenes/Level1.json"));
  auto* cast = w.Get<RacastReflect>("Mover/Caster");
  ASSERT_NE(cast, nullptr);
  EXPECT_GE(cast->pathCorrectWidth, 1.5f) << "a hit reads by its width, not by its colour alone";
  for (const Vision& v : kVisions)
    EXPECT_GE(std::abs(Lightness(cast->pathCorrectColor, v) - Lightness(Color::White(), v)), kStep) << v.name;
}

// The timing bar's hints name what a player sees in any colour vision: the marks.
TEST(ColourCues, TheTimingBarsHintsNameTheMarksNotAColour) {
  for (const char* scene : {"scenes/Level12.json", "scenes/Level13.json"}) {
    SCOPED_TRACE(scene);
    testing::TestWorld w;
    ASSERT_TRUE(w.OpenSceneFile(scene));
    for (const char* path : {"Canvas/Help", "BarCanvas/Timing/Meter/TapText"}) {
      Text* text = w.Get<Text>(path);
      ASSERT_NE(text, nullptr) << path;
      std::string words = text->text;
      std::transform(words.begin(), words.end(), words.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      EXPECT_NE(words.find("marks"), std::string::npos) << path << ": " << text->text;
      for (const char* colour : {"green", "red"})
        EXPECT_EQ(words.find(colour), std::string::npos) << path << ": " << text->text;
    }
    for (const char* mark : {"BarCanvas/Timing/Meter/Band/MarkTop", "BarCanvas/Timing/Meter/Band/MarkBottom"})
      EXPECT_NE(w.Find(mark), nullptr) << mark;
  }
}

}  // namespace
}  // namespace ampere::game::colour_cues
