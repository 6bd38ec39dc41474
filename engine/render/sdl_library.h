#pragma once
// The SDL2 functions the window uses. On the desktop SDL2 is loaded when the first window
// opens, not with the program: a headless run (the tests, the random player, the level
// scripts) never loads it and the fifty libraries it brings (about 3 ms of a 36 ms start).
// The browser links its SDL2 in.
#include <SDL.h>

#include <string>

namespace ampere::sdl {

struct Api {
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_DestroyWindow) DestroyWindow;
  decltype(&SDL_GL_CreateContext) GL_CreateContext;
  decltype(&SDL_GL_DeleteContext) GL_DeleteContext;
  decltype(&SDL_GL_GetDrawableSize) GL_GetDrawableSize;
  decltype(&SDL_GL_MakeCurrent) GL_MakeCurrent;
  decltype(&SDL_GL_SetAttribute) GL_SetAttribute;
  decltype(&SDL_GL_SetSwapInterval) GL_SetSwapInterval;
  decltype(&SDL_GL_SwapWindow) GL_SwapWindow;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_GetKeyName) GetKeyName;
  decltype(&SDL_GetPerformanceCounter) GetPerformanceCounter;
  decltype(&SDL_GetPerformanceFrequency) GetPerformanceFrequency;
  decltype(&SDL_GetWindowSize) GetWindowSize;
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_PollEvent) PollEvent;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_SetHint) SetHint;
};

// Loads SDL2 the first time; null, with `error` saying why, when it cannot be loaded.
const Api* Load(std::string* error);

}  // namespace ampere::sdl
