#pragma once
// A mechanic that cannot be played without a scene reference says so when its scene loads:
// the load fails naming the file, the object and the field, instead of opening a level that
// can never be won.
#include <string>

#include "platform/engine.h"

namespace ampere::game {

// Call from Visit after the field itself; `missing` is tested once references are resolved.
template <class Missing>
void RequireField(Fields& f, const char* name, Missing missing) {
  if (!f.reading()) return;
  std::string where = "object \"" + f.context().objectPath + "\": field \"" + f.FieldPath(name) + "\"";
  f.context().validations.push_back([where, missing] {
    if (missing()) throw FieldError(where + ": this mechanic needs it set");
  });
}

template <class T>
void RequireRef(Fields& f, const char* name, const Ref<T>& ref) {
  RequireField(f, name, [&ref] { return !ref; });
}

}  // namespace ampere::game
