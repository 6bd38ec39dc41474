/*
 * Stores a material's properties under string names: a few built-in names map to dedicated fields,
 * while other textures, colours and floats go into maps. Setters and getters apply the same name
 * tests, so a value set under one alias is found under the others. Visit hands the fields with
 * their keys to a Fields visitor, and LoadAsset fills a new material from a JSON file, reporting
 * failure by null and a message.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <stdexcept>

#include "engine/serialize/asset_file.h"
#include "engine/serialize/map_codec.h"

namespace ampere {

static bool IsMain(const std::string& p) { return p.empty() || p == "_BaseMap" || p == "_MainTex"; }

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
  AssetRef<Texture> ref;
  ref.asset = std::move(texture);
  // The texture's name serves as its path. A null texture leaves the path empty, and under a
  // custom name it still stores an entry, for which GetTexture returns null.
  if (ref.asset) ref.path = ref.asset->name;
  if (IsMain(property))
    mainTexture = ref;
  else if (property == "_EmissionMap")
    emissionMap = ref;
  else
    textures[property] = ref;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
  if (IsMain(property)) return mainTexture.asset;
  if (property == "_EmissionMap") return emissionMap.asset;
  auto it = textures.find(property);
  return it == textures.end() ? nullptr : it->second.asset;
}

// Only the main texture has an offset and scale. For other names the setters do nothing, and the
// getters answer with the neutral (0, 0) and (1, 1).
void Material::SetTextureOffset(const std::string& property, Vec2 offset) {
  if (IsMain(property)) mainTextureOffset = offset;
}
Vec2 Material::GetTextureOffset(const std::string& property) const {
  return IsMain(property) ? mainTextureOffset : Vec2{0, 0};
}
void Material::SetTextureScale(const std::string& property, Vec2 scale) {
  if (IsMain(property)) mainTextureScale = scale;
}
Vec2 Material::GetTextureScale(const std::string& property) const {
  return IsMain(property) ? mainTextureScale : Vec2{1, 1};
}

void Material::SetColor(const std::string& property, Color c) {
  if (property.empty() || property == "_Color" || property == "_BaseColor")
    color = c;
  else if (property == "_EmissionColor")
    emissionColor = c;
  else
    colors[property] = c;
}

Color Material::GetColor(const std::string& property) const {
  if (property.empty() || property == "_Color" || property == "_BaseColor") return color;
  if (property == "_EmissionColor") return emissionColor;
  auto it = colors.find(property);
  return it == colors.end() ? Color::Black() : it->second;
}

float Material::GetFloat(const std::string& property) const {
  auto it = floats.find(property);
  return it == floats.end() ? 0.0f : it->second;
}

void Material::EnableKeyword(const std::string& keyword) {
  if (!IsKeywordEnabled(keyword)) keywords.push_back(keyword);
}
void Material::DisableKeyword(const std::string& keyword) {
  // Drops every copy, since a keyword list filled without EnableKeyword can hold duplicates.
  keywords.erase(std::remove(keywords.begin(), keywords.end(), keyword), keywords.end());
}
bool Material::IsKeywordEnabled(const std::string& keyword) const {
  return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  std::string keep = name;
  *this = other;
  name = keep;
}

void Material::Visit(Fields& f) {
  f("name", name)("color", color)("mainTexture", mainTexture)("mainTextureOffset", mainTextureOffset);
  f("mainTextureScale", mainTextureScale)("emissionMap", emissionMap)("emissionColor", emissionColor);
  f("keywords", keywords)("transparent", transparent)("lit", lit);
  f("textures", textures)("colors", colors)("floats", floats);
}

std::shared_ptr<Material> Material::StandIn() {
  // Built on the first call and shared by all callers, so a change to it shows wherever it is
  // used.
  static std::shared_ptr<Material> magenta = [] {
    auto m = std::make_shared<Material>();
    m->name = "missing";
    m->color = Color::Magenta();
    m->lit = false;
    return m;
  }();
  return magenta;
}

std::shared_ptr<Material> Material::LoadAsset(const std::filesystem::path& file, const std::string& path,
                                              std::string& error) {
  std::string text, why;
  if (!ReadAssetFile(file, text, why)) {
    error = "cannot open material \"" + path + "\": " + why;
    return nullptr;
  }
  try {
    JsonRead read = ParseJson(text);
    // Thrown so that a parse error and an exception from the codec meet in one handler and get the
    // same message prefix.
    if (!read.ok()) throw std::runtime_error("not valid JSON (" + read.error + ")");
    Json j = std::move(read.value);
    auto m = std::make_shared<Material>();
    // The file's stem is set before the fields are read, so a name inside the file can replace it.
    m->name = std::filesystem::path(path).stem().string();
    FieldContext ctx;
    ctx.objectPath = path;
    Codec<Material>::Read(j, *m, ctx, path);
    return m;
  } catch (const std::exception& e) {
    error = "material \"" + path + "\": " + e.what();
    return nullptr;
  }
}

}  // namespace ampere
