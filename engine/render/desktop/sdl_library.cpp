/*
 * Opens SDL2 at run time and fills a table of function pointers through which it is called. The
 * first Load does the work, and its result, table or error, is kept for later calls. One missing
 * symbol is enough for Load to return null.
 */
#include "engine/render/sdl_library.h"

#include <dlfcn.h>

namespace ampere::sdl {

namespace {
// Debian's libsdl2-2.0-0 (scripts/setup installs it with the headers).
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

struct Loaded {
  Api api{};
  std::string error;
};

Loaded LoadNow() {
  Loaded l;
  void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);  // kept for the process' life
  if (!lib) {
    const char* why = dlerror();
    l.error = std::string("cannot load ") + kLibrary + (why ? std::string(": ") + why : "");
    return l;
  }
  // The cast takes its type from the slot, so the pointer gets the signature Api declares. Only
  // the first missing name is reported.
  auto find = [&](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, name));
    if (!slot && l.error.empty()) l.error = std::string(kLibrary) + " has no " + name;
  };
  Api& a = l.api;
  find(a.CreateWindow, "SDL_CreateWindow");
  find(a.DestroyWindow, "SDL_DestroyWindow");
  find(a.GL_CreateContext, "SDL_GL_CreateContext");
  find(a.GL_DeleteContext, "SDL_GL_DeleteContext");
  find(a.GL_GetDrawableSize, "SDL_GL_GetDrawableSize");
  find(a.GL_MakeCurrent, "SDL_GL_MakeCurrent");
  find(a.GL_SetAttribute, "SDL_GL_SetAttribute");
  find(a.GL_SetSwapInterval, "SDL_GL_SetSwapInterval");
  find(a.GL_SwapWindow, "SDL_GL_SwapWindow");
  find(a.GetError, "SDL_GetError");
  find(a.GetKeyName, "SDL_GetKeyName");
  find(a.GetPerformanceCounter, "SDL_GetPerformanceCounter");
  find(a.GetPerformanceFrequency, "SDL_GetPerformanceFrequency");
  find(a.GetWindowSize, "SDL_GetWindowSize");
  find(a.InitSubSystem, "SDL_InitSubSystem");
  find(a.PollEvent, "SDL_PollEvent");
  find(a.QuitSubSystem, "SDL_QuitSubSystem");
  find(a.SetHint, "SDL_SetHint");
  return l;
}
}  // namespace

const Api* Load(std::string* error) {
  // Initialised once, even with several threads calling; a failure is not retried, and the
  // returned address stays valid between calls.
  static const Loaded loaded = LoadNow();
  if (!loaded.error.empty()) {
    if (error) *error = loaded.error;
    return nullptr;
  }
  return &loaded.api;
}

}  // namespace ampere::sdl
