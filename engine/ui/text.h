#pragma once
// A UI text label. The window issue gives it a font and a look; headless it holds its values.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace ampere {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, Center, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 48;
  TextAlignment alignment = TextAlignment::Center;
  void Visit(Fields& f) override;
};

}  // namespace ampere
