#pragma once
// Keeps an element of a fixed size inside its parent on every screen shape: when the parent,
// less a margin on each side, is smaller than the element, the element is scaled down evenly
// (never up). Its transform carries the scale, so drawing, the layout below it and presses all
// see it: a popup laid out for a tall phone still fits a tablet's shorter canvas.
#include "engine/core/behaviour.h"

namespace ampere {

class UiFit : public Behaviour {
 public:
  float margin = 0;  // parent units kept free on every side

  // The even scale that fits the element in its parent now (1 when it fits already).
  float FitScale() const;
  void Fit();

  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }  // the screen may have turned or been resized
  void Visit(Fields& f) override;
};

}  // namespace ampere
