/*
 * Brings key names to one spelling and tests them against a fixed set. IsKeyName does no folding
 * itself: "Left_Shift" is unknown until NormalizeKeyName has made it "left shift".
 */
#include "engine/input/key_names.h"

#include <algorithm>
#include <set>

namespace ampere {
namespace {
const std::set<std::string>& Names() {
  // Built once, on the first call, and shared by reference afterwards.
  static const std::set<std::string> names = [] {
    std::set<std::string> n = {
        "space",
        "return",
        "escape",
        "backspace",
        "tab",
        "delete",
        "insert",
        "home",
        "end",
        "pageup",
        "pagedown",
        "left",
        "right",
        "up",
        "down",
        "left shift",
        "right shift",
        "left ctrl",
        "right ctrl",
        "left alt",
        "right alt",
        "capslock",
        "keypad enter",
        ",",
        ".",
        "/",
        ";",
        "'",
        "[",
        "]",
        "\\",
        "-",
        "=",
        "`",
    };
    for (char c = 'a'; c <= 'z'; ++c) n.insert(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) n.insert(std::string(1, c));
    // Adds "f1" to "f12".
    for (int f = 1; f <= 12; ++f) n.insert("f" + std::to_string(f));
    return n;
  }();
  return names;
}
}  // namespace

std::string NormalizeKeyName(const std::string& name) {
  std::string out = name;
  // Changes characters one for one, so unknown names pass through and the length stays the same.
  // The unsigned char parameter matters: tolower is undefined for negative char values, which
  // bytes above 127 can be.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return c == '_' ? ' ' : static_cast<char>(std::tolower(c)); });
  return out;
}

bool IsKeyName(const std::string& normalized) { return Names().count(normalized) > 0; }

}  // namespace ampere
