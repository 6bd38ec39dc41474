#include "engine/serialize/assets.h"

#include "engine/core/world.h"

namespace ampere {

std::filesystem::path Assets::Resolve(const std::string& path) {
  std::filesystem::path base = World::current() ? World::current()->assetDir() : std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR);
  return base / path;
}

}  // namespace ampere
