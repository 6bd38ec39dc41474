/*
 * Reads the optional project physics settings into a physics world. The JSON is checked field by
 * field into local copies, and a bad field throws a FieldError that ends the load with one log
 * line naming file and field. Layer names are registered before the ignore pairs are read, because
 * those pairs may use them. Gravity and the ignored pairs reach the world only once the whole
 * document has parsed.
 */
#include "engine/physics/physics_settings.h"

#include "engine/core/log.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/serialize/asset_file.h"

namespace ampere {
namespace {

// Turns a layer number or a registered layer name into an index; field only labels the error. A
// name resolves only if it is already registered when this runs.
int LayerOf(const Json& j, const std::string& field) {
  if (j.is_number_integer()) {
    int l = j.get<int>();
    if (l >= 0 && l < LayerMask::kLayerCount) return l;
    ThrowFieldError(field, "layer numbers run from 0 to 31");
  }
  if (j.is_string()) {
    int l = LayerMask::NameToLayer(j.get<std::string>());
    if (l >= 0) return l;
    ThrowFieldError(field, "unknown layer \"" + j.get<std::string>() + "\"");
  }
  ThrowFieldError(field, "expected a layer name or number, found " + JsonTypeName(j));
}

}  // namespace

void LoadPhysicsSettings(PhysicsWorld& physics, const std::filesystem::path& file) {
  std::error_code ec;
  // A missing file is normal and stays silent. With the error code, a failed lookup also counts as
  // missing instead of throwing.
  if (!std::filesystem::exists(file, ec)) return;
  // The file is the asset folder's config/physics.json.
  std::string text, why;
  if (!ReadAssetFile(file.parent_path().parent_path(), file, text, why)) {
    Log::Error(Str(file.string(), ": cannot read the physics settings: ", why));
    return;
  }
  JsonRead read = ParseJson(text);
  if (!read.ok() || !read.value.is_object()) {
    Log::Error(Str(file.string(), ": not a JSON object", read.ok() ? "" : " (" + read.error + ")"));
    return;
  }
  Json doc = std::move(read.value);
  try {
    for (auto& [key, value] : doc.items())
      if (key != "gravity" && key != "layers" && key != "ignore") ThrowFieldError(key, "unknown field");
    // Starts from the world's present gravity, so a file without the field sets the same value
    // again.
    Vec3 gravity = physics.gravity();
    if (doc.contains("gravity")) ReadFloats(doc["gravity"], &gravity.x, 3, "gravity");
    std::vector<std::pair<int, std::string>> names;
    if (doc.contains("layers")) {
      if (!doc["layers"].is_object()) ThrowFieldError("layers", "expected an object of layer number to name");
      for (auto& [key, value] : doc["layers"].items()) {
        std::string field = "layers." + key;
        int layer = -1;
        try {
          layer = std::stoi(key);
        } catch (...) {
        }
        // stoi also takes "08", "+8" and "8x" as 8. Comparing the number's own text with the key
        // rejects these, so one layer cannot be named under two spellings. Text that is no number
        // leaves layer at -1 and fails here too.
        if (layer < 0 || layer >= LayerMask::kLayerCount || std::to_string(layer) != key)
          ThrowFieldError(field, "keys are layer numbers from 0 to 31");
        if (!value.is_string() || value.get<std::string>().empty()) ThrowFieldError(field, "expected a name");
        names.emplace_back(layer, value.get<std::string>());
      }
    }
    // Must come before the ignore list: with "8": "Ball", the pair ["Ball", 10] becomes (8, 10).
    for (auto& [layer, name] : names) LayerMask::SetLayerName(layer, name);
    std::vector<std::pair<int, int>> ignored;
    if (doc.contains("ignore")) {
      const Json& list = doc["ignore"];
      if (!list.is_array()) ThrowFieldError("ignore", "expected a list of layer pairs");
      for (size_t i = 0; i < list.size(); ++i) {
        std::string field = "ignore[" + std::to_string(i) + "]";
        if (!list[i].is_array() || list[i].size() != 2) ThrowFieldError(field, "expected a pair of layers");
        ignored.emplace_back(LayerOf(list[i][0], field), LayerOf(list[i][1], field));
      }
    }
    physics.SetGravity(gravity);
    for (auto& [a, b] : ignored) physics.IgnoreLayerCollision(a, b, true);
  } catch (const FieldError& e) {
    Log::Error(Str(file.string(), ": ", e.what()));
  }
}

}  // namespace ampere
