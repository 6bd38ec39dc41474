#include "engine/audio/quiet_sound_libraries.h"

#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace ampere {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
extern "C" void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
#endif

}  // namespace

void QuietSoundLibraries() {
  static bool done = false;
  if (done) return;
  done = true;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // OpenAL Soft loads ALSA by this name; loading it first (and keeping it loaded) lets its
  // error handler be set before OpenAL probes the devices. No ALSA: nothing to quiet.
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&DropAlsaMessage);
  }
#endif
}

}  // namespace ampere
