/*
 * Adds a Codec for string-keyed maps, handing each value to the codec of its own type.
 */
#pragma once
// String-keyed maps as JSON objects.
#include <map>

#include "engine/serialize/fields.h"

namespace ampere {

template <class T>
struct Codec<std::map<std::string, T>> {
  static void Read(const Json& j, std::map<std::string, T>& v, FieldContext& ctx, const std::string& field) {
    if (!j.is_object()) ThrowFieldError(field, "expected an object, found " + JsonTypeName(j));
    // Reading replaces the old entries rather than merging.
    v.clear();
    // Map nodes stay put during later insertions, so references awaiting resolution can point into
    // them.
    for (auto it = j.begin(); it != j.end(); ++it)
      Codec<T>::Read(it.value(), v[it.key()], ctx, field + "." + it.key());
  }
  static Json Write(const std::map<std::string, T>& v, FieldContext& ctx) {
    Json out = Json::object();
    for (auto& [k, e] : v) out[k] = Codec<T>::Write(e, ctx);
    return out;
  }
};

}  // namespace ampere
