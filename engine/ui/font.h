#pragma once
// TrueType fonts, baked once into a glyph atlas (Latin-1 and a few symbols) with stb_truetype,
// and the layout of a string into glyph quads.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/rect.h"

namespace ampere {

struct Glyph {
  float u0, v0, u1, v1;  // atlas coordinates
  float x0, y0, x1, y1;  // quad relative to the pen on the baseline, baked pixels, y up
  float advance;
};

struct GlyphQuad {
  Vec2 min, max;  // layout space (y up)
  Vec2 uvMin, uvMax;
};

struct TextLayoutOptions {
  float fontSize = 48;
  float lineSpacing = 1;
  bool wrap = true;
  int alignment = 4;  // 0..8: upper/middle/lower x left/centre/right
};

class Font {
 public:
  static constexpr float kBakeSize = 64;
  std::string name;
  float ascent = 0, descent = 0, lineGap = 0;  // baked pixels
  std::shared_ptr<Texture> atlas;
  std::map<uint32_t, Glyph> glyphs;

  const Glyph* Find(uint32_t codepoint) const;
  // Quads of `text` placed in `box`; returns the size the text takes.
  Vec2 Layout(const std::string& text, const Rect& box, const TextLayoutOptions& options,
              std::vector<GlyphQuad>* out) const;

  static std::shared_ptr<Font> FromFile(const std::filesystem::path& file, std::string& error);
  static std::shared_ptr<Font> LoadAsset(const std::filesystem::path& file, const std::string& path,
                                         std::string& error);
  static constexpr const char* kAssetKind = "font";
  static constexpr const char* kDefaultPath = "fonts/Comfortaa-Bold.ttf";
  // The default font (logged once and empty when its file is missing).
  static std::shared_ptr<Font> Default();
  static std::shared_ptr<Font> StandIn() { return Default(); }
};

template <>
struct Codec<AssetRef<Font>> : StandInAssetCodec<Font> {};

std::vector<uint32_t> DecodeUtf8(const std::string& s);

}  // namespace ampere
