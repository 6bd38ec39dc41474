#pragma once
// The one way the engine reads a file of the asset folder (build.json, scenes, templates,
// resources, materials, meshes, animations, textures, fonts, sounds, settings). Content names
// files by path, so a path may name a folder ("textures", ".", "prefabs/.."), a pipe or a device,
// or a symlink leading out of the folder: each is refused with a reason, never read and never
// thrown through a stream.
#include <filesystem>
#include <string>

namespace ampere {

// The asset folder of the current world (or the default one when there is none).
std::filesystem::path AssetRoot();

// Reads the whole of `file` into `bytes`. It must be a regular file, and when it is named inside
// `root` its real path (every symlink followed) must lie inside `root`'s. Otherwise false, with `error`
// saying why in a few words ("is a folder", "lies outside the asset folder (it leads to /etc/passwd)"); the
// caller names the file and what wanted it.
bool ReadAssetFile(const std::filesystem::path& root, const std::filesystem::path& file, std::string& bytes,
                   std::string& error);
inline bool ReadAssetFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  return ReadAssetFile(AssetRoot(), file, bytes, error);
}

}  // namespace ampere
