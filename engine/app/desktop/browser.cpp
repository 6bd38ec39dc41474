#include "engine/app/browser.h"

#include <spawn.h>

#include "engine/core/log.h"

extern char** environ;

namespace ampere {

bool OpenInBrowser(const std::string& url) {
  // The address is one argument of xdg-open: no shell ever reads it.
  pid_t pid;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    Log::Warning("OpenURL: xdg-open is not available");
    return false;
  }
  return true;
}

}  // namespace ampere
