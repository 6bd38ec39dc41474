/*
 * Lays out a label's string as glyph quads and, for whole numbers, works out the count to show
 * while the value changes. DrawnText picks the string for a frame and keeps the tick's state
 * between calls. LayoutQuadsOf lays out whichever string it is given and leaves that state alone,
 * and neither changes the text field.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/serialize/fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_motion.h"

namespace ampere {

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::pair<const char*, TextAlignment> values[] = {
      {"UpperLeft", TextAlignment::UpperLeft},     {"UpperCenter", TextAlignment::UpperCenter},
      {"UpperRight", TextAlignment::UpperRight},   {"MiddleLeft", TextAlignment::MiddleLeft},
      {"Center", TextAlignment::Center},           {"MiddleCenter", TextAlignment::Center},
      {"MiddleRight", TextAlignment::MiddleRight}, {"LowerLeft", TextAlignment::LowerLeft},
      {"LowerCenter", TextAlignment::LowerCenter}, {"LowerRight", TextAlignment::LowerRight}};
};

const Font& Text::fontOrDefault() const { return font ? *font.asset : *Font::Default(); }

std::vector<GlyphQuad> Text::LayoutQuads(float* usedSize) const { return LayoutQuadsOf(text, usedSize); }

namespace {

bool ParseInteger(const std::string& s, long long& out) {
  // At most 18 characters fit a long long, so std::stoll cannot overflow. A lone minus, a plus
  // sign and separators are refused as well.
  if (s.empty() || s.size() > 18) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  out = std::stoll(s);
  return true;
}

}  // namespace

std::string Text::DrawnText(double now) {
  long long value = 0;
  if (!tickNumbers || !ParseInteger(text, value)) {
    seen_ = text;
    return text;
  }
  const double kTick = 0.6;  // seconds
  if (seen_.empty()) {
    // The first number seen is shown at once, with nothing to count from.
    from_ = to_ = value;
  } else if (text != seen_) {
    // A change in mid-tick starts from the number now on screen: halfway from 100 to 200,
    // OutCubic(0.5) = 0.875 gives 188, and a new value of 50 counts down from there.
    long long shown = to_;
    if (changedAt_ >= 0 && now - changedAt_ < kTick)
      shown = from_ + static_cast<long long>(std::llround(
                          (to_ - from_) * ease::OutCubic(static_cast<float>((now - changedAt_) / kTick))));
    from_ = shown;
    to_ = value;
    changedAt_ = now;
  }
  seen_ = text;
  // Once the tick is over the text itself is returned, so a spelling such as "007" is kept.
  if (changedAt_ < 0 || now - changedAt_ >= kTick) return text;
  float t = static_cast<float>((now - changedAt_) / kTick);
  return std::to_string(from_ + static_cast<long long>(std::llround((to_ - from_) * ease::OutCubic(t))));
}

std::vector<GlyphQuad> Text::LayoutQuadsOf(const std::string& shown, float* usedSize) const {
  Rect box = rectTransform() ? rectTransform()->rect() : Rect{-50, -50, 100, 100};
  const Font& f = fontOrDefault();
  TextLayoutOptions o;
  o.fontSize = fontSize;
  o.lineSpacing = lineSpacing;
  o.wrap = wrap;
  o.alignment = static_cast<int>(alignment);
  if (bestFit) {
    // Each pass only measures. Steps of 2 end exactly at minSize: from 48 with a minimum of 43 it
    // tries 48, 46 and 44, then takes 43 unmeasured, so the text may still overflow there.
    while (o.fontSize > minSize) {
      Vec2 need = f.Layout(shown, box, o, nullptr);
      if (need.x <= box.width + 0.5f && need.y <= box.height + 0.5f) break;
      o.fontSize = std::max(minSize, o.fontSize - 2);
    }
  }
  std::vector<GlyphQuad> quads;
  f.Layout(shown, box, o, &quads);
  if (usedSize) *usedSize = o.fontSize;
  return quads;
}

void Text::Visit(Fields& f) {
  Graphic::Visit(f);
  f("text", text)("fontSize", fontSize)("alignment", alignment)("font", font)("lineSpacing", lineSpacing);
  f("wrap", wrap)("bestFit", bestFit)("minSize", minSize)("tickNumbers", tickNumbers);
}

AMPERE_COMPONENT(Text);

}  // namespace ampere
