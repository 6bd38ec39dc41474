#pragma once
// Scene files write a body's constraints as a list of names ("FreezePositionX", ...,
// "FreezeRotation", "FreezeAll"), one name, "None", or the number of the bits.
#include "engine/physics/rigidbody.h"
#include "engine/serialize/fields.h"

namespace ampere {

template <>
struct Codec<RigidbodyConstraints, void> {
  static void Read(const Json& j, RigidbodyConstraints& v, FieldContext&, const std::string& field);
  static Json Write(const RigidbodyConstraints& v, FieldContext&);
};

}  // namespace ampere
