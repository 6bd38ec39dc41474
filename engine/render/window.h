#pragma once
// The game window: SDL2 with an OpenGL ES 3.0 context. Portrait 540 x 960 by default,
// resizable and high-DPI aware. It feeds the world's input (the mouse is also touch 0; real
// touches when the device has them; keys), draws frames, paces them to the target frame rate
// and takes screenshots.
#include <functional>
#include <memory>
#include <string>

namespace ampere {

class World;
class GlRenderer;

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "Ampere";
  bool hidden = false;  // for tests and screenshots
  bool vsync = true;
};

class Window {
 public:
  // Null with `error` set when there is no display or no GL ES 3.0 context.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Feeds pending window events into the world (input, focus, pause, quit). False once the
  // player closed the window.
  bool PollEvents(World& world);
  void Render(World& world);
  void Present();
  // Sleeps what is left of this frame at `fps` frames per second (0: no pacing).
  void WaitForNextFrame(int fps);
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

  int drawableWidth() const;
  int drawableHeight() const;
  GlRenderer& renderer() { return *renderer_; }

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<GlRenderer> renderer_;
};

struct WindowRunOptions {
  WindowOptions window;
  std::string screenshotPath;  // non-empty: save a screenshot at `screenshotAt` and stop
  double screenshotAt = 0;     // game seconds
  double maxSeconds = 0;       // >0: stop after this much game time
};

// Runs frames in a window until it is closed (or the screenshot is taken); `frame` advances the
// game by the given seconds (default: world.Step). Returns the process exit code: 0 when done,
// kExitNoDisplay when no window or GL context could be made (the message goes to stderr).
// While a screenshot is pending, frames step by the target frame rate's fixed time, so the
// picture at SECONDS is the same on every machine.
int RunInWindow(World& world, const WindowRunOptions& options, const std::function<void(double)>& frame = {});
constexpr int kExitNoDisplay = 3;

}  // namespace ampere
