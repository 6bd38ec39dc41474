#include "engine/render/light.h"

#include "engine/serialize/fields.h"

namespace ampere {

template <>
struct EnumNames<LightType> {
  static constexpr std::pair<const char*, LightType> values[] = {{"Directional", LightType::Directional},
                                                                 {"Point", LightType::Point}};
};

void Light::Visit(Fields& f) {
  f("lightType", type)("color", color)("intensity", intensity)("ambientColor", ambientColor);
}

AMPERE_COMPONENT(Light);

}  // namespace ampere
