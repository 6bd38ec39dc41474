/*
 * Builds nested JSON for an object and its descendants, depth first. Each component fills its own
 * node through Visit in write mode, and one FieldContext runs through the whole recursion, so the
 * same path rule applies to references at each depth.
 */
#include "engine/serialize/dump.h"

#include "engine/core/object.h"
#include "engine/serialize/fields.h"

namespace ampere {
namespace {

Json DumpTree(const Object& o, FieldContext& ctx) {
  Json j = Json::object();
  j["name"] = o.name();
  // Members equal to the usual value ("Untagged", layer 0, active) are omitted.
  if (o.tag() != "Untagged") j["tag"] = o.tag();
  if (o.layer() != 0) j["layer"] = o.layer();
  if (!o.activeSelf()) j["active"] = false;
  const Transform& t = o.transform();
  j["position"] = Codec<Vec3>::Write(t.localPosition(), ctx);
  j["rotation"] = Codec<Quat>::Write(t.localRotation(), ctx);
  j["scale"] = Codec<Vec3>::Write(t.localScale(), ctx);
  Json comps = Json::array();
  for (auto& c : o.components()) {
    Json cj = Json::object();
    cj["type"] = c->typeName();
    if (!c->enabled()) cj["enabled"] = false;
    // `f` refers to `cj`, so `cj` is moved away only after Visit.
    Fields f(Fields::Mode::Write, cj, ctx);
    c->Visit(f);
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  Json children = Json::array();
  for (auto* child : t.children()) children.push_back(DumpTree(child->object(), ctx));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

}  // namespace

Json DumpObject(const Object& object, bool relativeInside) {
  FieldContext ctx;
  if (relativeInside) {
    ctx.pathOf = [&object](const Object* target) -> std::string {
      std::string rel;
      // Climbs from the target, prepending names: Hand under Arm gives "Hand", then "Arm/Hand",
      // and returns "./Arm/Hand" on reaching `object`.
      for (const Object* o = target; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr) {
        if (o == &object) return rel.empty() ? "." : "./" + rel;
        rel = rel.empty() ? o->name() : o->name() + "/" + rel;
      }
      return "/" + target->Path();
    };
  }
  return DumpTree(object, ctx);
}

}  // namespace ampere
