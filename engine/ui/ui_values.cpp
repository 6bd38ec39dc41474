/*
 * Defines which values of texts, images and sliders are read and written, plus the slider's range
 * arithmetic, with no layout, drawing or binding calls. Each Visit names its values to the Fields
 * visitor, and a slider value that has been read goes on through SetValue to be held in its range.
 */
#include <algorithm>

#include "engine/serialize/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace ampere {

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::pair<const char*, TextAlignment> values[] = {
      {"UpperLeft", TextAlignment::UpperLeft},   {"UpperCenter", TextAlignment::UpperCenter},
      {"UpperRight", TextAlignment::UpperRight}, {"MiddleLeft", TextAlignment::MiddleLeft},
      {"Center", TextAlignment::Center},         {"MiddleRight", TextAlignment::MiddleRight},
      {"LowerLeft", TextAlignment::LowerLeft},   {"LowerCenter", TextAlignment::LowerCenter},
      {"LowerRight", TextAlignment::LowerRight}};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::pair<const char*, FillMethod> values[] = {
      {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}};
};

void Text::Visit(Fields& f) { f("text", text)("color", color)("fontSize", fontSize)("alignment", alignment); }
void Image::Visit(Fields& f) { f("color", color)("fillAmount", fillAmount)("fillMethod", fillMethod); }

// Ordering the ends first allows a swapped range: 12 on a range from 10 to 0 becomes 10.
void Slider::SetValue(float v) { value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }
// Equal ends would divide by zero, so they give 0; 25 on a range from 20 to 40 gives 0.25.
float Slider::normalizedValue() const { return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue); }
void Slider::Visit(Fields& f) {
  f("minValue", minValue)("maxValue", maxValue);
  float v = value_;
  f("value", v);
  // The ends are visited first, so a stored 15 with a loaded range of 0 to 10 becomes 10.
  if (f.reading()) SetValue(v);
}

AMPERE_COMPONENT(Text);
AMPERE_COMPONENT(Image);
AMPERE_COMPONENT(Slider);

}  // namespace ampere
