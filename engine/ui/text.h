#pragma once
// A UI text label drawn with a TrueType font: size (reference pixels), colour, alignment in its
// rectangle, wrapping at the rectangle's width, optional best fit. Headless it holds its values
// and still lays out (the font is read on the CPU).
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace ampere {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  Center,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 48;
  TextAlignment alignment = TextAlignment::Center;
  AssetRef<Font> font;  // empty: the default font
  float lineSpacing = 1;
  bool wrap = true;
  bool bestFit = false;  // shrink (down to minSize) until the text fits its rectangle
  float minSize = 10;
  bool tickNumbers = false;  // a number that changes counts up (or down) to its new value when drawn

  void SetText(const std::string& value) { text = value; }
  static void Describe(TypeBuilder<Text>& type) { type.Op("SetText", &Text::SetText); }
  const Font& fontOrDefault() const;
  // The glyph quads in the element's own space (its rectangle around the pivot) and the font
  // size used (smaller than fontSize when best fit shrank it).
  std::vector<GlyphQuad> LayoutQuads(float* usedSize = nullptr) const;
  std::vector<GlyphQuad> LayoutQuadsOf(const std::string& shown, float* usedSize = nullptr) const;
  // What is drawn at real time `now`: the text, or while a number ticks, the number on its way.
  // Game code and tests always see the text itself.
  std::string DrawnText(double now);
  void Visit(Fields& f) override;

 private:
  std::string seen_;
  long long from_ = 0, to_ = 0;
  double changedAt_ = -1;
};

}  // namespace ampere
