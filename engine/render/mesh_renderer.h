#pragma once
// Draws a mesh with a material. The material is the renderer's own instance.
#include "engine/core/behaviour.h"
#include "engine/render/material.h"

namespace ampere {

class MeshRenderer : public Component {
 public:
  Material& material() { return material_; }
  void Visit(Fields& f) override { f("material", material_); }

 private:
  Material material_;
};

}  // namespace ampere
