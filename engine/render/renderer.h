#pragma once
// What every drawing component shares: its own material instance (made from an inline
// description or a copy of a material file) and a switch.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"

namespace ampere {

// A material field: an inline object, or the path of a material file whose properties are
// copied into the owner's own instance.
struct MaterialSlot {
  Material instance;
  std::shared_ptr<Material> shared;  // the file it was made from, if any
  std::string path;
};

template <>
struct Codec<MaterialSlot> {
  static void Read(const Json& j, MaterialSlot& v, FieldContext& ctx, const std::string& field);
  static Json Write(const MaterialSlot& v, FieldContext& ctx);
};

class Renderer : public Component {
 public:
  Material& material() { return material_.instance; }
  const Material& material() const { return material_.instance; }
  // A renderer may carry more materials ("materials", after the first); each draws the mesh
  // once more, over the ones before it. Index 0 is material().
  int materialCount() const { return 1 + static_cast<int>(more_.size()); }
  Material& material(int index) { return index <= 0 ? material() : more_.at(index - 1).instance; }
  const Material& material(int index) const { return index <= 0 ? material() : more_.at(index - 1).instance; }
  // The material file this renderer's instance came from (null when written inline).
  std::shared_ptr<Material> sharedMaterial() const { return material_.shared; }
  // Replaces this renderer's instance with a copy of `m` (other renderers are unaffected).
  void SetMaterial(const Material& m) { material_.instance = m; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  int sortingOrder = 0;

  void Visit(Fields& f) override;

 private:
  MaterialSlot material_;
  std::vector<MaterialSlot> more_;
};

}  // namespace ampere
