// The scene and template fuzzers' inputs replayed in this build too: every saved input that once
// broke a reader, and the shipped files, each as it is and with a few fixed mutations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/engine/scene_inputs.h"

namespace ampere {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// A damaged copy: a span cut out, a span repeated, or a byte turned into JSON punctuation.
std::string Mutated(std::string text, std::mt19937& rng) {
  if (text.empty()) return text;
  size_t at = rng() % text.size(), span = 1 + rng() % 64;
  switch (rng() % 3) {
    case 0: text.erase(at, span); break;
    case 1: text.insert(at, text.substr(at, span)); break;
    default: text[at] = "{}[]\",:-0e9"[rng() % 11];
  }
  return text;
}

TEST(FuzzInputs, SavedAndShippedScenesAndTemplatesLoadOrAreRefusedWithAReason) {
  const char* assetsEnv = std::getenv("AMPERE_ASSETS");
  fs::path assets = assetsEnv ? fs::path(assetsEnv) : fs::path(AMPERE_DEFAULT_ASSET_DIR);
  fs::path regressions = assets.parent_path() / "fuzz" / "regressions";
  struct Reader {
    const char* name;
    void (*run)(const uint8_t*, size_t);
    const char* shipped;
  };
  const Reader readers[] = {{"scene", fuzz::SceneInput, "scenes"},
                            {"template", fuzz::TemplateInput, "prefabs"}};
  std::mt19937 rng(11);
  for (const Reader& r : readers) {
    std::vector<fs::path> inputs = FilesIn(regressions / r.name), shipped = FilesIn(assets / r.shipped);
    ASSERT_FALSE(shipped.empty()) << (assets / r.shipped);
    inputs.insert(inputs.end(), shipped.begin(), shipped.end());
    for (const fs::path& file : inputs) {
      SCOPED_TRACE(file.string());
      std::stringstream text;
      text << std::ifstream(file, std::ios::binary).rdbuf();
      std::string original = text.str();
      r.run(reinterpret_cast<const uint8_t*>(original.data()), original.size());
      std::string damaged = Mutated(original, rng);
      r.run(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size());
    }
  }
}

}  // namespace
}  // namespace ampere
