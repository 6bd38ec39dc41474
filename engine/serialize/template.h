#pragma once
// Templates (prefabs): JSON files of one object tree under assets/, instantiated by scenes
// (with overrides) and by code at run time. Loaded once and shared.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/serialize/assets.h"
#include "engine/serialize/json.h"

namespace ampere {

class Template {
 public:
  Template(std::string path, Json root) : path_(std::move(path)), root_(std::move(root)) {}
  const std::string& path() const { return path_; }  // relative to assets/
  const Json& root() const { return root_; }

  // Asset loading (AssetRef<Template>, Assets::Load<Template>).
  static std::shared_ptr<Template> LoadAsset(const std::filesystem::path& file, const std::string& path,
                                             std::string& error);
  static constexpr const char* kAssetKind = "template";

 private:
  std::string path_;
  Json root_;
};

}  // namespace ampere
