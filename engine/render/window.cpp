/*
 * Opens an SDL window with an OpenGL ES context and runs the game loop in it. RunInWindow repeats
 * one cycle: PollEvents turns SDL events into world input and notices, the world advances, Render
 * draws into the back buffer, Present shows it and WaitForNextFrame sleeps off the spare time. A
 * run that takes a screenshot uses the same cycle with fixed steps and no pacing. The SDL function
 * table is shared by all windows and set by Window::Open, so Open must succeed before the other
 * methods are used.
 */
#include "engine/render/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "engine/app/application.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/sdl_library.h"

namespace ampere {

namespace {
// Taken while the program loads, so "first frame" figures count the start-up too.
const auto kProcessStart = std::chrono::steady_clock::now();
// SDL2, once the first window has loaded it; every use below comes after a window opened.
const sdl::Api* api = nullptr;
}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Uint64 frameStart = 0;
  std::map<SDL_FingerID, int> fingers;  // SDL finger -> our finger index
  // Also runs when Open gives up halfway, hence the null checks. The context goes before its
  // window, and the last call balances the InitSubSystem in Open.
  ~Impl() {
    if (context) api->GL_DeleteContext(context);
    if (window) api->DestroyWindow(window);
    api->QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  std::string loadError;
  // A failed load leaves `api` null, so the next Open tries again.
  if (!api) api = sdl::Load(&loadError);
  if (!api) {
    if (error) *error = "cannot start the video system: " + loadError;
    return nullptr;
  }
  // Builds its message while the half-made window still exists, so SDL's error text is read before
  // any clean-up call could replace it.
  auto fail = [&](const std::string& what) {
    if (error) *error = what + (api->GetError()[0] ? std::string(": ") + api->GetError() : "");
    return nullptr;
  };
  api->SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches, not as a mouse too
  api->SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // A failure here has nothing to undo: Impl, whose destructor quits the subsystem, is made only
  // after this has succeeded.
  if (api->InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system (no display?)");
  std::unique_ptr<Window> w(new Window());
  w->impl_ = std::make_unique<Impl>();
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  api->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  api->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  api->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  api->GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  api->GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->impl_->window = api->CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
  if (!w->impl_->window) return fail("cannot open a window");
  w->impl_->context = api->GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) return fail("cannot create an OpenGL ES 3.0 context");
  api->GL_MakeCurrent(w->impl_->window, w->impl_->context);
  // The swap interval applies to the current context, so this has to follow GL_MakeCurrent.
  api->GL_SetSwapInterval(options.vsync ? 1 : 0);
  w->renderer_ = std::make_unique<GlRenderer>();
  std::string glError;
  if (!w->renderer_->Init(&glError)) {
    if (error) *error = "the GL context cannot run the renderer: " + glError;
    return nullptr;
  }
  w->impl_->frameStart = api->GetPerformanceCounter();
  return w;
}

// Defined here because the header only declares Impl and GlRenderer, and deleting them needs the
// full types.
Window::~Window() {
  renderer_.reset();  // GL objects go while the context is still there
  impl_.reset();
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  api->GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  api->GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

namespace {
// Lower-cases SDL's name, so "Left Shift" becomes "left shift". The lambda takes unsigned char
// because tolower is undefined for negative values.
std::string KeyName(SDL_Keycode key) {
  std::string name = api->GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}
}  // namespace

// Drains the whole queue even after a quit event, and reports the closing only at the end. The
// sizes are read once, so every position in this call is scaled alike.
bool Window::PollEvents(World& world) {
  Input& input = Input::Of(world);
  int ww = 0, wh = 0;
  api->GetWindowSize(impl_->window, &ww, &wh);
  int dw = drawableWidth(), dh = drawableHeight();
  input.SetScreenSize(dw, dh);
  // Window points (top-left origin) to drawable pixels (bottom-left origin).
  auto toScreen = [&](float x, float y) {
    // With a 540 x 960 window over 1080 x 1920 pixels both scales are 2: the point (100, 50)
    // becomes (200, 1920 - 100) = (200, 1820). A window size of zero falls back to scale 1.
    float sx = ww > 0 ? static_cast<float>(dw) / ww : 1, sy = wh > 0 ? static_cast<float>(dh) / wh : 1;
    return Vec2(x * sx, static_cast<float>(dh) - y * sy);
  };
  bool open = true;
  SDL_Event e;
  while (api->PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        world.NotifyQuit();
        open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.Queue({InputEvent::Kind::PointerDown, toScreen(e.button.x, e.button.y), "", 0});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.Queue({InputEvent::Kind::PointerUp, toScreen(e.button.x, e.button.y), "", 0});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.Queue({InputEvent::Kind::PointerMove, toScreen(e.motion.x, e.motion.y), "", 0});
        break;
      case SDL_MOUSEWHEEL: input.Queue({InputEvent::Kind::Scroll, Vec2(e.wheel.x, e.wheel.y), "", 0}); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        auto& map = impl_->fingers;
        if (e.type == SDL_FINGERDOWN && !map.count(e.tfinger.fingerId)) {
          // Takes the lowest free index: with fingers 0 and 1 down, lifting 0 lets the next touch
          // be 0 again while 1 keeps its number.
          int id = 0;
          while (std::any_of(map.begin(), map.end(), [id](auto& p) { return p.second == id; })) ++id;
          map[e.tfinger.fingerId] = id;
        }
        auto it = map.find(e.tfinger.fingerId);
        // A move or lift of a finger whose press was not seen is dropped.
        if (it == map.end()) break;
        // SDL gives touches as fractions from the top left, so y = 0.25 on 1920 pixels becomes
        // 0.75 * 1920 = 1440 from the bottom.
        Vec2 p(e.tfinger.x * dw, (1 - e.tfinger.y) * dh);
        auto kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                    : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                             : InputEvent::Kind::PointerMove;
        input.Queue({kind, p, "", it->second});
        // Erased only after queueing, because the event above still reads the index through `it`.
        if (e.type == SDL_FINGERUP) map.erase(it);
        break;
      }
      case SDL_KEYDOWN:
        // Holding a key makes SDL repeat the press; only the first one is passed on.
        if (!e.key.repeat) input.Queue({InputEvent::Kind::KeyDown, {}, KeyName(e.key.keysym.sym), 0});
        break;
      case SDL_KEYUP: input.Queue({InputEvent::Kind::KeyUp, {}, KeyName(e.key.keysym.sym), 0}); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.NotifyFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.NotifyFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) world.NotifyPause(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) world.NotifyPause(false);
        // Nobody hears a hidden game: its sound holds still until it shows again.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
          AudioDevice::SetHeld(AudioHold::Hidden, true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          AudioDevice::SetHeld(AudioHold::Hidden, false);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        world.NotifyPause(true);
        AudioDevice::SetHeld(AudioHold::Hidden, true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        world.NotifyPause(false);
        AudioDevice::SetHeld(AudioHold::Hidden, false);
        break;
      case SDL_APP_LOWMEMORY: Application::RaiseLowMemory(); break;
      default: break;
    }
  }
  return open;
}

void Window::Render(World& world) { renderer_->Render(world, drawableWidth(), drawableHeight()); }

void Window::Present() { api->GL_SwapWindow(impl_->window); }

// Measures from the end of the previous call, so the time spent on events, stepping and drawing
// counts towards the frame. At 50 fps a frame is 20 ms: after 12 ms of work it sleeps 8.
void Window::WaitForNextFrame(int fps) {
  Uint64 freq = api->GetPerformanceFrequency();
  if (fps > 0) {
    Uint64 frame = freq / static_cast<Uint64>(fps);
    Uint64 now = api->GetPerformanceCounter();
    if (now - impl_->frameStart < frame) {
      double left = static_cast<double>(frame - (now - impl_->frameStart)) / static_cast<double>(freq);
      std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
  }
  // Restarts from now even after a late frame, so lost time is not made up by shortening the next
  // ones.
  impl_->frameStart = api->GetPerformanceCounter();
}

// Meant to be called between Render and Present, since a swap leaves the back buffer's contents
// undefined.
bool Window::SaveScreenshot(const std::string& path, std::string* error) {
  int w = drawableWidth(), h = drawableHeight();
  return WritePng(path, w, h, GlRenderer::ReadPixels(w, h), error);
}

int RunInWindow(World& world, const WindowRunOptions& options, const std::function<void(double)>& frame) {
  std::string error;
  WindowOptions wo = options.window;
  bool capturing = !options.screenshotPath.empty();
  if (capturing) wo.vsync = false;
  auto window = Window::Open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "ampere: %s\n", error.c_str());
    Log::Error("cannot open the game window: " + error);
    return kExitNoDisplay;
  }
  auto last = std::chrono::steady_clock::now();
  bool firstFrameLogged = false;
  while (!world.quitRequested()) {
    if (!window->PollEvents(world)) break;
    double dt;
    if (capturing) {
      dt = world.frameTime();
    } else {
      auto now = std::chrono::steady_clock::now();
      // A stall of 2 seconds advances the game by only 0.1, and since `last` moves on to now, the
      // rest is dropped.
      dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
      last = now;
    }
    if (frame)
      frame(dt);
    else
      world.Step(dt);
    window->Render(world);
    // The small margin absorbs rounding: many added steps can end a hair below the wanted time,
    // which would delay the picture by a frame.
    if (capturing && world.time() + 1e-9 >= options.screenshotAt) {
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
      // Needed when the very first frame is the one captured, as the return below skips the usual
      // log after Present.
      if (!firstFrameLogged) Log::Info(Str("first frame drawn ", static_cast<int>(ms), " ms after start"));
      if (!window->SaveScreenshot(options.screenshotPath, &error)) {
        std::fprintf(stderr, "ampere: %s\n", error.c_str());
        return 1;
      }
      Log::Info("screenshot written to " + options.screenshotPath);
      return 0;
    }
    window->Present();
    if (!firstFrameLogged) {
      firstFrameLogged = true;
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
      Log::Info(Str("first frame drawn ", static_cast<int>(ms), " ms after start"));
    }
    // Checked after Present, so the frame that reaches the limit is still shown.
    if (options.maxSeconds > 0 && world.time() >= options.maxSeconds) break;
    if (!capturing) window->WaitForNextFrame(world.targetFrameRate());
  }
  return 0;
}

}  // namespace ampere
