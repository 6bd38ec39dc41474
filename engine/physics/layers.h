#pragma once
// Layers: 32 numbered layers with names, and bit masks of them. Queries take a mask; the
// physics world keeps a matrix of which layers collide with which.
#include <string>
#include <vector>

#include "engine/serialize/fields.h"

namespace ampere {

struct LayerMask {
  int value = ~0;

  LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}
  constexpr operator int() const { return value; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1) != 0; }

  static constexpr int kLayerCount = 32;
  // Names of the layers; 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
  static int NameToLayer(const std::string& name);  // -1 when no layer has that name
  static std::string LayerToName(int layer);        // "" for unnamed layers
  static void SetLayerName(int layer, const std::string& name);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(const std::vector<std::string>& names);
};

// Scene files write a mask as a number (the bits) or a list of layer names or numbers.
template <>
struct Codec<LayerMask> {
  static void Read(const Json& j, LayerMask& v, FieldContext&, const std::string& field);
  static Json Write(const LayerMask& v, FieldContext&) { return v.value; }
};

}  // namespace ampere
