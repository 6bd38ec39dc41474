// The scene and template fuzzers' inputs replayed in this build too: every saved input that once
// broke a reader, and damaged copies of a fixed fifth of the shipped files (each opens a whole
// world, so all of them would take a minute here; the fuzzers go through them all).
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
    std::vector<std::string> inputs;
    auto read = [](const fs::path& file) {
      std::stringstream text;
      text << std::ifstream(file, std::ios::binary).rdbuf();
      return text.str();
    };
    for (const fs::path& file : FilesIn(regressions / r.name)) inputs.push_back(read(file));
    std::vector<fs::path> shipped = FilesIn(assets / r.shipped);
    ASSERT_FALSE(shipped.empty()) << (assets / r.shipped);
    for (size_t i = 0; i < shipped.size(); i += 5) inputs.push_back(Mutated(read(shipped[i]), rng));
    for (size_t i = 0; i < inputs.size(); ++i) {
      SCOPED_TRACE(std::string(r.name) + " input " + std::to_string(i));
      r.run(reinterpret_cast<const uint8_t*>(inputs[i].data()), inputs[i].size());
    }
  }
}

}  // namespace
}  // namespace ampere
