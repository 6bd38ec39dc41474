#pragma once
// The small scene and asset files the core tests load (tests/core/fixtures).
#include <filesystem>

namespace ampere::testing {

inline std::filesystem::path Fixtures() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

}  // namespace ampere::testing
