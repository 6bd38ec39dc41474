#pragma once
// Writes live objects as JSON in the scene-file format (for reports, debugging and copies).
#include "engine/serialize/json.h"

namespace ampere {

class Object;

// References to objects inside `object`'s subtree are written relative to it ("./Child") when
// `relativeInside` is set (copies); other references are absolute ("/Root/Child").
Json DumpObject(const Object& object, bool relativeInside = false);

}  // namespace ampere
