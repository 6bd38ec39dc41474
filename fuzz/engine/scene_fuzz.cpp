// Scene files as an author (or a broken disk) may leave them: opened headless in a world with the
// shipped assets and played for a few frames, or refused with an error.
#include <cstdint>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialize/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ampere::Log::SetQuiet(true);
  ampere::Application::SetHeadless(true);
  {
    ampere::World world;
    std::string error;
    if (world.OpenSceneFromString(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", &error)) {
      for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
    } else if (error.empty()) {
      __builtin_trap();  // a refusal always says why
    }
  }
  ampere::Assets::ClearCache();
  ampere::Log::ClearHistory();
  return 0;
}
