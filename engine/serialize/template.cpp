/*
 * Turns a template file into a shared Template, with each failure reported through a null result
 * and an `error` starting with the asset path.
 */
#include "engine/serialize/template.h"

#include "engine/serialize/asset_file.h"

namespace ampere {

std::shared_ptr<Template> Template::LoadAsset(const std::filesystem::path& file, const std::string& path,
                                              std::string& error) {
  std::string text, why;
  if (!ReadAssetFile(file, text, why)) {
    error = path + ": cannot read the template file: " + why;
    return nullptr;
  }
  JsonRead read = ParseJson(text);
  if (!read.ok()) {
    error = path + ": not valid JSON (" + read.error + ")";
    return nullptr;
  }
  Json doc = std::move(read.value);
  if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
    error = path + ": field \"root\": a template needs one root object";
    return nullptr;
  }
  // The whole document is kept: root() returns the object holding "root", not that inner object.
  return std::make_shared<Template>(path, std::move(doc));
}

}  // namespace ampere
