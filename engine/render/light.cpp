/*
 * Saves a light's settings and keeps it in its RenderLists while it is live, which is where the
 * renderer looks for lights.
 */
#include "engine/render/light.h"

#include "engine/render/render_lists.h"
#include "engine/serialize/fields.h"

namespace ampere {

template <>
struct EnumNames<LightType> {
  static constexpr std::pair<const char*, LightType> values[] = {{"Directional", LightType::Directional},
                                                                 {"Point", LightType::Point}};
};

void Light::Visit(Fields& f) {
  f("lightType", type)("color", color)("intensity", intensity)("ambientColor", ambientColor);
  f("groundColor", groundColor)("shadows", shadows)("shadowStrength", shadowStrength)("rimStrength",
                                                                                      rimStrength);
}

void Light::OnLive() {
  if (auto* lists = RenderLists::Of(*this)) lists->lights.Add(this);
}

// The list holds a plain pointer, so the light must leave it before it is destroyed; OnFree calls
// this too for that reason.
void Light::OnNotLive() {
  if (auto* lists = RenderLists::Of(*this)) lists->lights.Remove(this);
}

AMPERE_COMPONENT(Light);

}  // namespace ampere
