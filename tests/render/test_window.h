#pragma once
// A real window for the render tests: an X window under xvfb-run (or a desktop), SDL's offscreen
// driver drawing through EGL when there is no display. Polled once, as the game loop does, so
// the frames that follow lay out for its size.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/window.h"

namespace ampere::testing {

inline std::unique_ptr<Window> OpenTestWindow(World& world, int width, int height, const char* title,
                                              std::string* error) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto window = Window::Open({width, height, title, true, false}, error);
  if (window) window->PollEvents(world);
  return window;
}

}  // namespace ampere::testing
