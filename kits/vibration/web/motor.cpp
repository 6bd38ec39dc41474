#include "kits/vibration/motor.h"

#include <emscripten/emscripten.h>

namespace ampere::platform {
namespace {

// JavaScript inside: clang-format would split its operators.
// clang-format off
// Phone browsers (Chrome on Android among them) offer navigator.vibrate; desktop ones mostly don't.
EM_JS(int, BrowserCanVibrate, (), { return typeof navigator != "undefined" && "vibrate" in navigator ? 1 : 0; });
// False when the browser refused, e.g. before the player has touched the page.
EM_JS(int, BrowserVibrate, (int ms), { return navigator.vibrate(ms) ? 1 : 0; });
// clang-format on

}  // namespace

bool HasMotor() { return BrowserCanVibrate() != 0; }

bool RunMotor(int milliseconds) { return HasMotor() && BrowserVibrate(milliseconds) != 0; }

}  // namespace ampere::platform
