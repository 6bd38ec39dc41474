#pragma once
// Key names as the window reports them: SDL's names in lower case ("s", "space", "left shift").
// Scripts and game code may write them in any case, and with '_' for a space.
#include <string>

namespace ampere {

std::string NormalizeKeyName(const std::string& name);
// True for the names a keyboard can produce (after NormalizeKeyName).
bool IsKeyName(const std::string& normalized);

}  // namespace ampere
