/*
 * Maps asset paths written in content to files under the asset folder, refusing by their text
 * alone those that would leave it.
 */
#include "engine/serialize/assets.h"

#include "engine/serialize/asset_file.h"

namespace ampere {

std::filesystem::path Assets::Resolve(const std::string& path) { return AssetRoot() / path; }

bool Assets::Contained(const std::string& path, std::string& error) {
  std::filesystem::path p(path);
  bool inside =
      !path.empty() && path.find('\0') == std::string::npos && p.is_relative() && !p.has_root_name();
  if (inside) {
    // Normalised, "a/../b" becomes "b" and passes; "a/../../b" becomes "../b" and fails.
    std::filesystem::path normal = p.lexically_normal();
    inside = !normal.empty() && *normal.begin() != "..";
  }
  if (!inside) error = "asset path \"" + path + "\" must name a file inside the asset folder";
  return inside;
}

}  // namespace ampere
