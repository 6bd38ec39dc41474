/*
 * Fills the table of SDL functions with symbols linked straight into the program, so nothing has
 * to be opened at run time: Load cannot fail, ignores its error string and returns the same table
 * each time.
 */
#include "engine/render/sdl_library.h"

namespace ampere::sdl {

const Api* Load(std::string*) {
  // Filled by position: the order must match Api's fields.
  static const Api api{SDL_CreateWindow,
                       SDL_DestroyWindow,
                       SDL_GL_CreateContext,
                       SDL_GL_DeleteContext,
                       SDL_GL_GetDrawableSize,
                       SDL_GL_MakeCurrent,
                       SDL_GL_SetAttribute,
                       SDL_GL_SetSwapInterval,
                       SDL_GL_SwapWindow,
                       SDL_GetError,
                       SDL_GetKeyName,
                       SDL_GetPerformanceCounter,
                       SDL_GetPerformanceFrequency,
                       SDL_GetWindowSize,
                       SDL_InitSubSystem,
                       SDL_PollEvent,
                       SDL_QuitSubSystem,
                       SDL_SetHint};
  return &api;
}

}  // namespace ampere::sdl
