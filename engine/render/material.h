#pragma once
// A material: a base colour (later also textures and keywords). Renderers hold their own
// instance so that changing one object's colour changes only that object.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/serialize/fields.h"

namespace ampere {

class Material {
 public:
  std::string name;
  Color color = Color::White();
  void Visit(Fields& f) {
    f("name", name)("color", color);
  }
};

}  // namespace ampere
