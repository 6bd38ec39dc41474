// Content names files by path: a path that names a folder, a pipe, or a symlink leading out of
// the asset folder is an error naming the file and what wanted it, never an abort.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/serialize/scene_loader.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

namespace fs = std::filesystem;

// Builds a fresh asset folder for each test inside a temporary directory, so that the directory
// above it can hold a file that counts as outside. Tests add what else they need with Write, which
// does not create folders; those must exist first.
class AssetFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path() / "assets";
    for (const char* folder : {"prefabs", "textures", "sounds", "meshes"})
      fs::create_directories(root_ / folder);
    Write(root_ / "prefabs/real.json", R"({"root": {"name": "Real"}})");
    Write(root_ / "prefabs/Basket.json",
          R"({"root": {"name": "Basket", "children": [{"name": "Floor",
              "components": [{"type": "MeshRenderer", "mesh": "/Nope"}]}]}})");
    Write(dir_.path() / "secret.json", R"({"root": {"name": "Secret"}})");
    fs::create_symlink(dir_.path() / "secret.json", root_ / "prefabs/out.json");
    // A link to the parent directory, so "up/secret.json" leaves the asset folder without a ".."
    // in its path.
    fs::create_symlink(dir_.path(), root_ / "up");
    // The relative target is resolved from the link's own folder, so this leads to
    // prefabs/real.json.
    fs::create_symlink("real.json", root_ / "prefabs/in.json");
    // Opening a pipe for reading normally blocks until something writes to it, so a reader that
    // skipped the file-type check would hang here.
    ASSERT_EQ(::mkfifo((root_ / "prefabs/pipe.json").c_str(), 0600), 0);
  }
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

  TempDir dir_;
  fs::path root_;
};

TEST_F(AssetFilesTest, TemplatePathsThatAreNoFileOfTheFolderAreRefused) {
  struct Case {
    const char* path;
    const char* error;  // null: it loads
  } cases[] = {
      {"textures", "is a folder"},
      {".", "is a folder"},
      {"prefabs/..", "is a folder"},
      {"prefabs/pipe.json", "is not a regular file"},
      {"prefabs/out.json", "lies outside the asset folder"},
      {"up/secret.json", "lies outside the asset folder"},
      {"prefabs/missing.json", "no such file"},
      {"prefabs/in.json", nullptr},  // a symlink that stays inside is followed
  };
  TestWorld w({.assetDir = root_});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    w.ClearLog();
    std::string error;
    // The scene comes from a string and scenes/Level.json is never written; the name serves only
    // to show which file the error blames.
    bool opened = SceneLoader::Of(*w).OpenSceneFromString(
        R"({"objects": [{"template": ")" + std::string(c.path) + R"("}]})", "scenes/Level.json", &error);
    EXPECT_EQ(opened, c.error == nullptr) << error;
    if (!c.error) continue;
    EXPECT_NE(error.find("scenes/Level.json"), std::string::npos) << error;
    EXPECT_NE(error.find(std::string(c.path) + ": cannot read the template file: " + c.error),
              std::string::npos)
        << error;
  }
}

// The other kinds of asset share the reader: a folder is a load error with a stand-in, named by
// the file that wants it.
TEST_F(AssetFilesTest, EveryKindOfAssetRefusesAFolderAndNamesTheReferringFile) {
  Write(root_ / "prefabs/Player.json", R"({"root": {"name": "Player", "components": [
      {"type": "AudioSource", "clip": "sounds"},
      {"type": "MeshRenderer", "mesh": "meshes", "material": "textures"}]}})");
  TestWorld w({.assetDir = root_});
  // Both templates go into one scene, so the four messages together also show that one failed
  // asset does not keep the others from being reported.
  w.OpenScene(R"({"objects": [{"template": "prefabs/Player.json"}, {"template": "prefabs/Basket.json"}]})");
  for (
      const char* expected : {
          R"(prefabs/Player.json: missing audio clip "sounds" wanted by Player (clip): cannot open audio clip "sounds": is a folder)",
          R"(prefabs/Player.json: missing mesh "meshes" wanted by Player (mesh): cannot open mesh "meshes": is a folder)",
          R"(prefabs/Player.json: missing material "textures" wanted by Player (material): cannot open material "textures": is a folder)",
          R"(prefabs/Basket.json: missing mesh "/Nope" wanted by Basket/Floor (mesh))",
      })
    EXPECT_TRUE(w.Logged(expected)) << expected;
}

TEST_F(AssetFilesTest, ASceneListThatIsAFolderIsAnError) {
  // Creates a directory with the scene list's file name, so the path exists but cannot be read as
  // a file.
  fs::create_directories(root_ / "build.json");
  TestWorld w({.assetDir = root_});
  std::string error;
  EXPECT_FALSE(SceneLoader::Of(*w).LoadSceneList(&error));
  EXPECT_NE(error.find("build.json: cannot read"), std::string::npos) << error;
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace ampere::testing
