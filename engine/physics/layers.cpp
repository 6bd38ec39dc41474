/*
 * Maps layer names to numbers and builds bit masks from them, for callers and for scene files.
 * Lookups and renames share one table, so a rename affects masks read afterwards but not those
 * already built. GetMask skips names it does not know, while Read rejects them.
 */
#include "engine/physics/layers.h"

#include <array>

namespace ampere {
namespace {

std::array<std::string, LayerMask::kLayerCount>& names() {
  // Built on first use, so it is ready even for code that runs during static initialisation.
  static std::array<std::string, LayerMask::kLayerCount> n = [] {
    std::array<std::string, LayerMask::kLayerCount> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed slots hold empty strings, so without this check an empty name would match the first of
  // them, slot 3 in the starting table. Of duplicate names the lowest layer wins.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names()[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < kLayerCount ? names()[layer] : std::string();
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer >= 0 && layer < kLayerCount) names()[layer] = name;
}

int LayerMask::GetMask(const std::vector<std::string>& list) {
  int mask = 0;
  for (auto& n : list) {
    int l = NameToLayer(n);
    // Default (0) and Water (4) give 1 | 16 = 17.
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

void Codec<LayerMask>::Read(const Json& j, LayerMask& v, FieldContext&, const std::string& field) {
  if (j.is_number_integer()) {
    long long bits = j.get<long long>();
    // Signed and unsigned spellings are both taken: -1 and 4294967295 each end up with all 32 bits
    // set.
    if (bits < INT32_MIN || bits > UINT32_MAX) ThrowFieldError(field, "a layer mask must fit in 32 bits");
    v.value = static_cast<int>(static_cast<unsigned>(bits & 0xffffffffLL));
    return;
  }
  if (!j.is_array())
    ThrowFieldError(field, "expected a layer mask (a number or a list of layers), found " + JsonTypeName(j));
  int mask = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    int layer = -1;
    if (j[i].is_string()) {
      layer = LayerMask::NameToLayer(j[i].get<std::string>());
      if (layer < 0)
        ThrowFieldError(field + "[" + std::to_string(i) + "]",
                        "unknown layer \"" + j[i].get<std::string>() + "\"");
    } else if (j[i].is_number_integer()) {
      layer = j[i].get<int>();
      if (layer < 0 || layer >= LayerMask::kLayerCount)
        ThrowFieldError(field + "[" + std::to_string(i) + "]", "layer numbers run from 0 to 31");
    } else {
      ThrowFieldError(field + "[" + std::to_string(i) + "]",
                      "expected a layer name or number, found " + JsonTypeName(j[i]));
    }
    // Combining by OR makes repeats harmless, and an empty list leaves 0, a mask of no layers.
    mask |= 1 << layer;
  }
  v.value = mask;
}

}  // namespace ampere
