#pragma once
// A plain value tree (what the records hand out as their savable data) and its JSON form.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

struct RuvoValue;
using RuvoMap = std::vector<std::pair<std::string, RuvoValue>>;  // string-keyed, in insertion order
using RuvoList = std::vector<RuvoValue>;
// A value of some other kind, known only by its text form.
struct RuvoOther {
  std::string text;
};

struct RuvoValue {
  using Variant = std::variant<std::monostate, std::string, bool, int, long long, float, double, RuvoMap,
                               RuvoList, RuvoOther>;
  Variant value;

  RuvoValue() = default;
  RuvoValue(const char* s) : value(std::string(s)) {}
  template <class T>
  requires std::is_constructible_v<Variant, T&&> RuvoValue(T&& v) : value(std::forward<T>(v)) {}
};

// The JSON node of a value tree: absent → null; text, bool and numbers as themselves; maps as
// objects; lists as arrays; other values as the string of their text form.
ampere::Json ToJsonNode(const RuvoValue& value);
// The value tree of a JSON node (objects become maps, integers 64-bit, other numbers double).
RuvoValue FromJsonNode(const ampere::Json& node);

// Reads `node[key]` as an int when it is an integer in range.
bool ReadInt(const ampere::Json& node, const char* key, int& out);

}  // namespace Korrin::ZelkPlugins
