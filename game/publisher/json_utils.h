#pragma once
// Renders parameter maps for the attribution trace: { "key": "value", "n": { ... }, "l": [ a, b ] }.
#include <map>
#include <string>

#include "platform/engine.h"

namespace ampere::game {

struct JsonUtils {
  // A JSON object renders as a map, an array as a list; null (an absent map) as "NULL".
  static std::string ToJsonString(const Json& parameters);
  static std::string ToJsonString(const std::map<std::string, std::string>* parameters);
};

}  // namespace ampere::game
