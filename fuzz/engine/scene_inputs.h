#pragma once
// What the scene and template fuzzers do with one input, shared with the debug build's replay of
// the saved inputs (tests/core): a scene file, or a template placed in a scene, opened headless
// with the shipped assets and played for a few frames, or refused with an error that says why.
// AMPERE_FUZZ_ASSETS names another asset folder: scripts/fuzz gives a copy of the shipped one
// with a folder, a pipe and symlinks leading out of it where content may name a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialize/assets.h"
#include "engine/serialize/json.h"
#include "engine/serialize/scene_loader.h"

namespace ampere::fuzz {

inline void OpenAndPlay(const std::string& sceneText, const std::string& label) {
  Log::SetQuiet(true);
  Application::SetHeadless(true);
  {
    const char* assets = std::getenv("AMPERE_FUZZ_ASSETS");
    World world({.assetDir = assets ? std::filesystem::path(assets) : std::filesystem::path()});
    std::string error;
    if (SceneLoader::Of(world).OpenSceneFromString(sceneText, label, &error)) {
      for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
    } else if (error.empty()) {
      __builtin_trap();  // a refusal always says why
    }
  }
  Assets::ClearCache();
  Log::ClearHistory();
}

inline void SceneInput(const uint8_t* data, size_t size) {
  OpenAndPlay(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
}

// A scene holding the template inline, the way a file under prefabs/ is placed.
inline void TemplateInput(const uint8_t* data, size_t size) {
  JsonRead read = ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.ok()) return;
  const Json& root = read.value.is_object() && read.value.contains("root") ? read.value["root"] : read.value;
  OpenAndPlay(Json{{"objects", Json::array({root})}}.dump(), "fuzz-template.json");
}

}  // namespace ampere::fuzz
