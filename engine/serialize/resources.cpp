/*
 * Loads typed JSON documents from the Resources folder into shared objects. A registry maps a C++
 * type to its document name, factory and field visitor, and a cache keeps what was built. A single
 * load goes straight to the document reader, while a folder load first scans for paths and peeks
 * at their types. Failures are logged and come back as null, so one broken document does not stop
 * the rest of a folder.
 */
#include "engine/serialize/resources.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/serialize/asset_file.h"
#include "engine/serialize/fields.h"

namespace ampere {
namespace {
// Built on first use, so a registration made during static initialisation finds the map ready.
std::map<std::type_index, ResourceType>& Types() {
  static std::map<std::type_index, ResourceType> t;
  return t;
}
std::map<std::string, std::shared_ptr<void>>& Cache() {
  static std::map<std::string, std::shared_ptr<void>> c;
  return c;
}

// Reads one document; null with an error line when it is broken or of another type.
// `quietOnOtherType` is for scans, which meet documents of every type.
std::shared_ptr<void> ReadDocument(const std::filesystem::path& file, const std::string& path,
                                   const ResourceType& type, bool quietOnOtherType) {
  std::string label = "Resources/" + path + ".json";
  std::string text, why;
  // The reason is compared word for word, so rewording it in the reader changes which message is
  // logged.
  if (!ReadAssetFile(file, text, why)) {
    if (!quietOnOtherType)
      Log::Error(label +
                 (why == "no such file" ? ": resource not found" : ": cannot read the resource: " + why));
    return nullptr;
  }
  JsonRead read = ParseJson(text);
  if (!read.ok() || !read.value.is_object()) {
    Log::Error(label + ": not a valid JSON document" + (read.ok() ? "" : " (" + read.error + ")"));
    return nullptr;
  }
  Json doc = std::move(read.value);
  auto t = doc.find("type");
  if (t == doc.end() || !t->is_string()) {
    Log::Error(label + ": field \"type\": a resource names its type");
    return nullptr;
  }
  if (t->get<std::string>() != type.name) {
    if (!quietOnOtherType) Log::Error(label + ": is a " + t->get<std::string>() + ", not a " + type.name);
    return nullptr;
  }
  auto key = type.name + "|" + path;
  // The lookup follows the read and the type check, so a hit saves only the building: a document
  // deleted since its first load fails even while its object is cached.
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  auto obj = type.create();
  FieldContext ctx;
  ctx.objectPath = path;
  ctx.file = label;
  try {
    Fields f(Fields::Mode::Read, doc, ctx);
    type.visit(obj.get(), f);
    // No visitor needs to claim "type", the document's own tag; other leftover members, such as a
    // misspelt field, refuse the document.
    auto extra = f.Unclaimed({"type"});
    if (!extra.empty()) ThrowFieldError(extra.front(), "unknown field of " + type.name);
  } catch (const FieldError& e) {
    Log::Error(label + ": " + e.what());
    return nullptr;
  }
  // Stored only after a complete read, so a half-filled object is never shared and a failed
  // document is tried again next time.
  Cache()[key] = obj;
  return obj;
}

std::vector<std::string> Scan(const std::string& folder) {
  std::vector<std::string> out;
  auto root = Resources::Root();
  auto dir = root / folder;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::end(it); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // Taken relative to the root, not to the scanned folder, so "items/sword.json" yields
    // "items/sword", which LoadTyped accepts as it is.
    auto rel = it->path().lexically_relative(root);
    rel.replace_extension();
    out.push_back(rel.generic_string());
  }
  // Directory order is unspecified; sorting makes results repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

std::string TypeOf(const std::string& path) {
  std::string text, why;
  if (!ReadAssetFile(Resources::Root() / (path + ".json"), text, why)) return {};
  // Refused text leaves a null value, so it ends in the empty name below without an error line.
  Json doc = ParseJson(text).value;
  if (doc.is_object() && doc.contains("type") && doc["type"].is_string()) return doc["type"].get<std::string>();
  return {};
}
}  // namespace

std::filesystem::path Resources::Root() { return AssetRoot() / "Resources"; }

// Objects still held by callers live on; later loads build new ones.
void Resources::ClearCache() { Cache().clear(); }

const ResourceType& Resources::Register(std::type_index id, ResourceType type) {
  auto& t = Types();
  t[id] = std::move(type);
  // Map references survive later insertions; registering the same id again overwrites the entry in
  // place.
  return t[id];
}

const ResourceType* Resources::Find(std::type_index id) {
  auto& t = Types();
  auto it = t.find(id);
  return it == t.end() ? nullptr : &it->second;
}

std::shared_ptr<void> Resources::LoadTyped(const std::string& path, const ResourceType& type) {
  return ReadDocument(Root() / (path + ".json"), path, type, false);
}

std::vector<std::string> Resources::TypedPaths(const std::string& folder, const ResourceType& type) {
  std::vector<std::string> out;
  for (auto& p : Scan(folder))
    if (TypeOf(p) == type.name) out.push_back(p);
  return out;
}

std::vector<std::shared_ptr<void>> Resources::LoadAllTyped(const std::string& folder,
                                                           const ResourceType& type) {
  std::vector<std::shared_ptr<void>> out;
  for (auto& p : TypedPaths(folder, type))
    if (auto doc = ReadDocument(Root() / (p + ".json"), p, type, true)) out.push_back(doc);
  return out;
}

}  // namespace ampere
