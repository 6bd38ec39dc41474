#pragma once
// A codec for asset references whose absence should not stop a scene: a missing or broken file
// is logged with the asset and the object that wants it, and the type's visible stand-in
// (T::StandIn(), e.g. a magenta texture) takes its place.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/serialize/assets.h"

namespace ampere {

template <class T>
struct StandInAssetCodec {
  static void Read(const Json& j, AssetRef<T>& v, FieldContext& ctx, const std::string& field) {
    v = {};
    if (j.is_null()) return;
    if (!j.is_string()) ThrowFieldError(field, "expected an asset path, found " + JsonTypeName(j));
    v.path = j.get<std::string>();
    std::string error;
    v.asset = Assets::Load<T>(v.path, &error);
    if (!v.asset) {
      Log::Error(Str(ctx.InFile(), "missing ", T::kAssetKind, " \"", v.path, "\" wanted by ",
                     ctx.objectPath.empty() ? std::string("?") : ctx.objectPath, " (", field, "): ", error));
      v.asset = T::StandIn();
    }
  }
  static Json Write(const AssetRef<T>& v, FieldContext&) {
    if (v.path.empty()) return nullptr;
    return v.path;
  }
};

}  // namespace ampere
