/*
 * Reads and writes material fields and gives each renderer its own copy. A path loads a shared
 * material and copies it into the slot's instance; an inline object is read straight into the
 * instance and drops any earlier path. Writing puts out the instance, with whatever was changed on
 * it.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/serialize/fields.h"

namespace ampere {

void Codec<MaterialSlot>::Read(const Json& j, MaterialSlot& v, FieldContext& ctx, const std::string& field) {
  if (j.is_string()) {
    v.path = j.get<std::string>();
    std::string error;
    v.shared = Assets::Load<Material>(v.path, &error);
    if (v.shared) {
      v.instance = *v.shared;
    } else {
      Log::Error(Str(ctx.InFile(), "missing material \"", v.path, "\" wanted by ", ctx.objectPath, " (",
                     field, "): ", error));
      v.instance = *Material::StandIn();
    }
    return;
  }
  v.path.clear();
  v.shared.reset();
  Codec<Material>::Read(j, v.instance, ctx, field);
}

Json Codec<MaterialSlot>::Write(const MaterialSlot& v, FieldContext& ctx) {
  return Codec<Material>::Write(v.instance, ctx);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  // Null clears the link but keeps the current instance.
  material_.shared = m;
  if (m) material_.instance = *m;
}

void Renderer::Visit(Fields& f) {
  f("material", material_)("materials", more_)("sortingOrder", sortingOrder);
}

}  // namespace ampere
