#pragma once
// A material: a base colour and base map, an emission map switched on by the "_EMISSION"
// keyword, the main texture's offset and scale, transparency, and further named colours,
// floats and textures. Renderers hold their own instance so that changing one object's colour
// changes only that object. Materials are written inline in scenes or as files under assets/.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/serialize/fields.h"

namespace ampere {

class Material {
 public:
  std::string name;
  Color color = Color::White();   // "_Color", "_BaseColor"
  AssetRef<Texture> mainTexture;  // "_BaseMap", "_MainTex"
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  AssetRef<Texture> emissionMap;         // "_EmissionMap", drawn while "_EMISSION" is on
  Color emissionColor = Color::Black();  // "_EmissionColor"
  std::vector<std::string> keywords;
  bool transparent = false;  // blended and drawn after opaque objects
  bool lit = true;           // false: the base colour as is, no shading

  // Textures by property name; the main texture answers to "_BaseMap", "_MainTex" and "".
  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  bool HasTexture(const std::string& property) const { return GetTexture(property) != nullptr; }
  void SetTextureOffset(const std::string& property, Vec2 offset);
  Vec2 GetTextureOffset(const std::string& property) const;
  void SetTextureScale(const std::string& property, Vec2 scale);
  Vec2 GetTextureScale(const std::string& property) const;

  void SetColor(const std::string& property, Color c);
  Color GetColor(const std::string& property) const;
  void SetFloat(const std::string& property, float v) { floats[property] = v; }
  float GetFloat(const std::string& property) const;

  void EnableKeyword(const std::string& keyword);
  void DisableKeyword(const std::string& keyword);
  bool IsKeywordEnabled(const std::string& keyword) const;
  bool emissionEnabled() const { return IsKeywordEnabled("_EMISSION"); }

  // Every property, texture and keyword of `other` (the name stays).
  void CopyPropertiesFromMaterial(const Material& other);

  std::map<std::string, AssetRef<Texture>> textures;  // other named textures
  std::map<std::string, Color> colors;                // other named colours
  std::map<std::string, float> floats;

  void Visit(Fields& f);

  // Material files: a JSON object of these fields.
  static std::shared_ptr<Material> LoadAsset(const std::filesystem::path& file, const std::string& path,
                                             std::string& error);
  static constexpr const char* kAssetKind = "material";
  static std::shared_ptr<Material> StandIn();  // flat magenta, shown in place of a missing file
};

template <>
struct Codec<AssetRef<Material>> : StandInAssetCodec<Material> {};

}  // namespace ampere
