/*
 * Turns value trees into JSON and back by recursion, and reads range-checked ints out of JSON
 * objects. A round trip keeps the content but not the exact kind: an int comes back as long long,
 * a float as double and a RuvoOther as an ordinary string. Nothing is shared between calls.
 */
#include "game/player_info/ruvo_value.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace Korrin::ZelkPlugins {
namespace {

// A float as the shortest decimal that reads back as it, so 1.99f is written 1.99.
// (The fewest significant digits that read back; float to_chars is missing from some libc++.)
double FloatToDouble(float f) {
  char buf[32];
  // Nine significant digits are enough to identify any float, so a finite value returns from
  // inside the loop. For 1.99f, one and two digits both print 2, which does not read back, and
  // three print 1.99, which does. NaN never equals itself and so falls through to the plain
  // conversion.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) return std::strtod(buf, nullptr);
  }
  return f;
}

}  // namespace

ampere::Json ToJsonNode(const RuvoValue& value) {
  using ampere::Json;
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, float>) {
          return FloatToDouble(v);
        } else if constexpr (std::is_same_v<T, RuvoMap>) {
          Json obj = Json::object();
          // Assigning by key means that a key repeated in the map keeps only its last value.
          for (const auto& [k, child] : v) obj[k] = ToJsonNode(child);
          return obj;
        } else if constexpr (std::is_same_v<T, RuvoList>) {
          Json arr = Json::array();
          for (const auto& child : v) arr.push_back(ToJsonNode(child));
          return arr;
        } else if constexpr (std::is_same_v<T, RuvoOther>) {
          return v.text;
        } else {
          return v;
        }
      },
      value.value);
}

RuvoValue FromJsonNode(const ampere::Json& node) {
  switch (node.type()) {
    case ampere::Json::value_t::object: {
      RuvoMap map;
      for (const auto& [k, child] : node.items()) map.emplace_back(k, FromJsonNode(child));
      return map;
    }
    case ampere::Json::value_t::array: {
      RuvoList list;
      for (const auto& child : node) list.push_back(FromJsonNode(child));
      return list;
    }
    case ampere::Json::value_t::string: return node.get<std::string>();
    case ampere::Json::value_t::boolean: return node.get<bool>();
    case ampere::Json::value_t::number_integer: return node.get<long long>();
    // A value above LLONG_MAX does not fit the tree's integer kind, so it becomes a double and may
    // lose its low digits.
    case ampere::Json::value_t::number_unsigned:
      if (node.get<unsigned long long>() <= static_cast<unsigned long long>(LLONG_MAX))
        return node.get<long long>();
      return node.get<double>();
    case ampere::Json::value_t::number_float: return node.get<double>();
    default: return RuvoValue{};
  }
}

bool ReadInt(const ampere::Json& node, const char* key, int& out) {
  auto it = node.find(key);
  // A number written as 3.0 is a float node and is refused too. On any failure `out` keeps its old
  // value, so callers can preset a default.
  if (it == node.end() || !it->is_number_integer()) return false;
  // Unsigned nodes are compared as unsigned: read as long long, 18446744073709551615 would turn
  // into −1 and pass the range check below.
  if (it->is_number_unsigned()) {
    auto v = it->get<unsigned long long>();
    if (v > static_cast<unsigned long long>(INT_MAX)) return false;
    out = static_cast<int>(v);
    return true;
  }
  auto v = it->get<long long>();
  if (v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace Korrin::ZelkPlugins
