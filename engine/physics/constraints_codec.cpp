/*
 * Turns a body's freeze flags into JSON and back. Reading takes a number, a list or a single name,
 * and both name forms share one table lookup. Writing gives a list of single-axis names, so a
 * combined name comes back as its parts, and no flags as an empty list, which reads as None.
 */
#include "engine/physics/constraints_codec.h"

#include <utility>

namespace ampere {
namespace {

using RC = RigidbodyConstraints;
// Order matters: Write takes entry i, for 1 to 6, as the name of bit i.
const std::pair<const char*, RC> kNames[] = {
    {"None", RC::None},
    {"FreezePositionX", RC::FreezePositionX},
    {"FreezePositionY", RC::FreezePositionY},
    {"FreezePositionZ", RC::FreezePositionZ},
    {"FreezeRotationX", RC::FreezeRotationX},
    {"FreezeRotationY", RC::FreezeRotationY},
    {"FreezeRotationZ", RC::FreezeRotationZ},
    {"FreezePosition", RC::FreezePosition},
    {"FreezeRotation", RC::FreezeRotation},
    {"FreezeAll", RC::FreezeAll},
};

RC ByName(const Json& j, const std::string& field) {
  if (!j.is_string()) ThrowFieldError(field, "expected a constraint name, found " + JsonTypeName(j));
  for (auto& [name, value] : kNames)
    if (j.get<std::string>() == name) return value;
  ThrowFieldError(field, "unknown constraint \"" + j.get<std::string>() + "\"");
}

}  // namespace

void Codec<RigidbodyConstraints, void>::Read(const Json& j, RigidbodyConstraints& v, FieldContext&,
                                             const std::string& field) {
  if (j.is_number_integer()) {
    int bits = j.get<int>();
    if ((bits & ~static_cast<int>(RC::FreezeAll)) != 0) ThrowFieldError(field, "unknown constraint bits");
    v = static_cast<RC>(bits);
  } else if (j.is_array()) {
    RC all = RC::None;
    // Names combine by OR, so repeats do no harm; a bad entry throws with its index before v is
    // touched.
    for (size_t i = 0; i < j.size(); ++i) all = all | ByName(j[i], field + "[" + std::to_string(i) + "]");
    v = all;
  } else {
    v = ByName(j, field);
  }
}

Json Codec<RigidbodyConstraints, void>::Write(const RigidbodyConstraints& v, FieldContext&) {
  Json out = Json::array();
  const int bits = static_cast<int>(v);
  // With bits 6 (binary 110), i = 1 and i = 2 match and the list holds FreezePositionX and
  // FreezePositionY.
  for (int i = 1; i <= 6; ++i)
    if (bits & (1 << i)) out.push_back(kNames[i].first);
  return out;
}

}  // namespace ampere
