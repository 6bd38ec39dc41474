/*
 * Renders JSON as readable text by mutual recursion between Render, RenderMap and RenderList.
 * Plain values are quoted in maps but bare in lists, numbers included: an object with n = 3 and l
 * = [1, "a"] gives { "n": "3", "l": [ 1, a ] }. The string-map overload builds a JSON object first
 * and then takes the same path.
 */
#include "game/publisher/json_utils.h"

namespace ampere::game {
namespace {

// Calling dump on a string would add quotes of its own, so strings are taken raw.
std::string PlainText(const Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string Render(const Json& value, bool inList);

std::string RenderMap(const Json& map) {
  std::string out = "{ ";
  bool first = true;
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (!first) out += ", ";
    first = false;
    out += "\"" + it.key() + "\": " + Render(it.value(), false);
  }
  return out + " }";
}

std::string RenderList(const Json& list) {
  std::string out = "[ ";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ", ";
    out += Render(list[i], true);
  }
  return out + " ]";
}

// Inside a list plain values are written as they are; as map values they are quoted.
std::string Render(const Json& value, bool inList) {
  if (value.is_object()) return RenderMap(value);
  if (value.is_array()) return RenderList(value);
  return inList ? PlainText(value) : "\"" + PlainText(value) + "\"";
}

}  // namespace

std::string JsonUtils::ToJsonString(const Json& parameters) {
  // Only a null at the top gives NULL; one nested in a map is rendered as "null", quotes included.
  if (parameters.is_null()) return "NULL";
  return Render(parameters, false);
}

std::string JsonUtils::ToJsonString(const std::map<std::string, std::string>* parameters) {
  if (!parameters) return "NULL";
  Json map = Json::object();
  for (auto& [k, v] : *parameters) map[k] = v;
  return RenderMap(map);
}

}  // namespace ampere::game
