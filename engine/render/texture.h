#pragma once
// Textures: RGBA8 pixels on the CPU (always available, also headless), uploaded to the GPU by
// the renderer when it first draws them and again after a change. A PNG file is checked and
// measured when it loads but decoded only when its pixels are first wanted: a headless run, or
// a level that never shows a texture, pays neither the time nor the memory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/serialize/stand_in_asset.h"

namespace ampere {

class Texture {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const;
  std::string name;
  bool linearFilter = true;
  bool repeat = true;

  Color GetPixel(int x, int y) const;
  // Every pixel fully opaque (worked out once per change of the pixels).
  bool opaque() const;
  void SetPixels(std::vector<uint8_t> rgba);
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  static std::shared_ptr<Texture> Solid(Color c);
  static std::shared_ptr<Texture> White();
  static std::shared_ptr<Texture> StandIn();  // magenta, shown in place of a missing file
  static std::shared_ptr<Texture> SoftDot();  // round particle with soft edges

  static std::shared_ptr<Texture> LoadAsset(const std::filesystem::path& file, const std::string& path,
                                            std::string& error);
  static constexpr const char* kAssetKind = "texture";

 private:
  void Decode() const;

  int width_, height_;
  mutable std::vector<uint8_t> rgba_;
  mutable std::string encoded_;  // the file, until it is decoded
  uint64_t id_;
  uint64_t version_ = 1;
  mutable uint64_t opaqueVersion_ = 0;
  mutable bool opaque_ = false;
};

template <>
struct Codec<AssetRef<Texture>> : StandInAssetCodec<Texture> {};

}  // namespace ampere
