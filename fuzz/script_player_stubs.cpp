// The script player's calls into the world and the input, which the parse fuzzer never makes:
// they stop the run if ever reached, so a fuzzer that did play a script would say so at once.
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace ampere {
Input& Input::Of(World&) { __builtin_trap(); }
void Input::Queue(InputEvent) { __builtin_trap(); }
double World::frameTime() const { __builtin_trap(); }
}  // namespace ampere
