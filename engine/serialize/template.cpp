#include "engine/serialize/template.h"

#include <fstream>

namespace ampere {

std::shared_ptr<Template> Template::LoadAsset(const std::filesystem::path& file, const std::string& path,
                                              std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = path + ": cannot read the template file";
    return nullptr;
  }
  JsonRead read = ParseJson(in);
  if (!read.ok()) {
    error = path + ": not valid JSON (" + read.error + ")";
    return nullptr;
  }
  Json doc = std::move(read.value);
  if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
    error = path + ": field \"root\": a template needs one root object";
    return nullptr;
  }
  return std::make_shared<Template>(path, std::move(doc));
}

}  // namespace ampere
