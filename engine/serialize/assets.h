#pragma once
// Assets by path under assets/ (templates, textures, materials, meshes, clips...). An asset type
// T provides
//   static std::shared_ptr<T> LoadAsset(const std::filesystem::path& file, const std::string& path,
//                                       std::string& error);
//   static constexpr const char* kAssetKind = "texture";
// Loaded assets are cached per type and path. AssetRef<T> is the field type for scene files.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/serialize/fields.h"

namespace ampere {

class Assets {
 public:
  // Null with `error` set when the file is missing or broken.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path, std::string* error = nullptr) {
    auto& cache = Cache();
    auto key = std::make_pair(std::type_index(typeid(T)), path);
    if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
    std::string err;
    if (!Contained(path, err)) {
      if (error) *error = err;
      return nullptr;
    }
    auto asset = T::LoadAsset(Resolve(path), path, err);
    if (!asset) {
      if (error)
        *error = err.empty() ? "cannot load " + std::string(T::kAssetKind) + " \"" + path + "\"" : err;
      return nullptr;
    }
    cache[key] = asset;
    return asset;
  }
  static std::filesystem::path Resolve(const std::string& path);  // under the asset directory
  // Content names assets relative to the asset folder: an absolute path, one that climbs out
  // with "..", or one with a NUL byte is refused (false, with `error` naming it).
  static bool Contained(const std::string& path, std::string& error);
  static void ClearCache() { Cache().clear(); }
  // Drops the cached asset of a path (its file changed) and returns it, so that a caller whose
  // new file turns out broken can put the old one back with Keep.
  template <class T>
  static std::shared_ptr<T> Forget(const std::string& path) {
    auto& cache = Cache();
    auto it = cache.find(std::make_pair(std::type_index(typeid(T)), path));
    if (it == cache.end()) return nullptr;
    auto asset = std::static_pointer_cast<T>(it->second);
    cache.erase(it);
    return asset;
  }
  template <class T>
  static void Keep(const std::string& path, std::shared_ptr<T> asset) {
    if (asset) Cache()[std::make_pair(std::type_index(typeid(T)), path)] = std::move(asset);
  }

 private:
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    return cache;
  }
};

template <class T>
struct AssetRef {
  std::string path;
  std::shared_ptr<T> asset;
  T* get() const { return asset.get(); }
  T* operator->() const { return asset.get(); }
  explicit operator bool() const { return asset != nullptr; }
};

template <class T>
struct Codec<AssetRef<T>> {
  static void Read(const Json& j, AssetRef<T>& v, FieldContext&, const std::string& field) {
    v = {};
    if (j.is_null()) return;
    if (!j.is_string()) ThrowFieldError(field, "expected an asset path, found " + JsonTypeName(j));
    v.path = j.get<std::string>();
    std::string error;
    v.asset = Assets::Load<T>(v.path, &error);
    if (!v.asset) ThrowFieldError(field, error);
  }
  static Json Write(const AssetRef<T>& v, FieldContext&) {
    if (v.path.empty()) return nullptr;
    return v.path;
  }
};

}  // namespace ampere
