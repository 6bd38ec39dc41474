#pragma once
// The shipped scene list as its files author it: scene names in build order and each level
// scene's progression steps (the canvas template's values under the scene's own overrides).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/serialize/json.h"

namespace ampere::game::scene_list {

inline Json ReadAsset(const std::string& path) {
  std::ifstream in(std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR) / path);
  return Json::parse(in);
}

// "Boot", "Level1", ..., "MainMenu".
inline std::vector<std::string> Names() {
  std::vector<std::string> names;
  Json list = ReadAsset("build.json");
  for (auto& entry : list["scenes"])
    names.push_back(std::filesystem::path(entry.get<std::string>()).stem().string());
  return names;
}

// The level scenes: every listed scene but the boot scene (the first) and the menu.
inline std::vector<std::string> Levels() {
  std::vector<std::string> names = Names();
  std::vector<std::string> levels;
  for (size_t i = 1; i < names.size(); ++i)
    if (names[i] != "MainMenu") levels.push_back(names[i]);
  return levels;
}

inline int IndexOf(const std::string& scene) {
  auto names = Names();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == scene) return static_cast<int>(i);
  return -1;
}

struct Steps {
  bool shiftLevel = false;
  int abAddLevel = 1;
  int normalAddLevel = 1;
  int Step() const { return shiftLevel ? abAddLevel : normalAddLevel; }
};

// The level controller's authored steps in `scene`; the template's for a scene without a canvas.
inline Steps StepsOf(const std::string& scene) {
  Json fields = Json::object();
  Json canvas = ReadAsset("prefabs/LevelCanvas.json");
  for (auto& c : canvas["root"]["components"])
    if (c["type"] == "UIManager") fields = c;
  Json file = ReadAsset("scenes/" + scene + ".json");
  for (auto& o : file["objects"]) {
    if (o.value("template", "") != "prefabs/LevelCanvas.json") continue;
    for (auto& over : o.value("overrides", Json::array()))
      if (over.value("path", "") == "." && over.value("component", "") == "UIManager")
        for (auto& [key, value] : over["fields"].items()) fields[key] = value;
  }
  return {fields.value("shiftLevel", false), fields.value("abAddLevel", 1),
          fields.value("normalAddLevel", 1)};
}

}  // namespace ampere::game::scene_list
