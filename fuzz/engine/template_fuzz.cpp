// Template files: read as a template asset, then placed in a scene as a scene file places one.
#include <cstdint>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialize/assets.h"
#include "engine/serialize/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ampere::Log::SetQuiet(true);
  ampere::Application::SetHeadless(true);
  ampere::JsonRead read = ampere::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.ok()) {
    ampere::World world;
    // A scene holding the template inline, the way a file under prefabs/ is placed.
    const ampere::Json& root = read.value.is_object() && read.value.contains("root") ? read.value["root"] : read.value;
    ampere::Json scene = {{"objects", ampere::Json::array({root})}};
    std::string error;
    if (world.OpenSceneFromString(scene.dump(), "fuzz-template.json", &error))
      for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
  }
  ampere::Assets::ClearCache();
  ampere::Log::ClearHistory();
  return 0;
}
