/*
 * Turns a TrueType file into a glyph atlas and strings into textured quads. FromFile checks the
 * table directory, packs a fixed set of characters into one alpha bitmap, and stores each glyph's
 * metrics at kBakeSize. Layout decodes the text, breaks it into lines and scales those metrics to
 * the requested size, so one atlas serves every font size. Both baking and layout use y up, while
 * stb_truetype works with y down, so coordinates are flipped once, while baking.
 */
#include "engine/ui/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/serialize/asset_file.h"

namespace ampere {

// A byte that cannot start a sequence, or a sequence cut off by the end of the string, yields
// U+FFFD and skips one byte, so decoding resumes at the next one. For example C3 A9 gives (0x03 <<
// 6) | 0x29 = 0xE9. U+FFFD is not among the baked ranges, so Find draws it as '?'.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

namespace {

uint32_t Be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The glyph reader trusts the table directory: every table it uses must be there and lie
// inside the file, or a cut or random file is read out of bounds.
bool SoundTables(const std::vector<unsigned char>& f, std::string& why) {
  if (f.size() < 12 || (Be32(f.data()) != 0x00010000u && std::memcmp(f.data(), "true", 4) != 0)) {
    why = "no TrueType header";
    return false;
  }
  size_t tables = (size_t(f[4]) << 8) | f[5];
  // The directory is a 12-byte header followed by 16 bytes per table; this must hold before the
  // loop reads any record.
  if (12 + 16 * tables > f.size()) {
    why = "truncated table directory";
    return false;
  }
  int required = 0;
  for (size_t i = 0; i < tables; ++i) {
    const unsigned char* r = &f[12 + 16 * i];
    // Held in 64 bits so that the sum of two 32-bit values from the file cannot wrap round and
    // pass the check.
    uint64_t offset = Be32(r + 8), length = Be32(r + 12);
    if (offset + length > f.size()) {
      why =
          "table \"" + std::string(reinterpret_cast<const char*>(r), 4) + "\" runs past the end of the file";
      return false;
    }
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
      if (std::memcmp(r, tag, 4) == 0) ++required;
  }
  if (required != 7) {
    why = "a required table (cmap, head, hhea, hmtx, loca, glyf, maxp) is missing";
    return false;
  }
  return true;
}

}  // namespace

// Falls back to '?', and returns null only when that is absent too, as in the empty default font.
// The pointer refers into the map, so it lasts no longer than the font's entry.
const Glyph* Font::Find(uint32_t codepoint) const {
  auto it = glyphs.find(codepoint);
  if (it != glyphs.end()) return &it->second;
  it = glyphs.find('?');
  return it == glyphs.end() ? nullptr : &it->second;
}

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file, std::string& error) {
  std::string bytes, why;
  if (!ReadAssetFile(file, bytes, why)) {
    error = "cannot open font file " + file.string() + ": " + why;
    return nullptr;
  }
  // stb_truetype reads from this buffer in place, so it must stay alive until the vertical metrics
  // have been fetched below.
  std::vector<unsigned char> ttf(bytes.begin(), bytes.end());
  stbtt_fontinfo info;
  if (std::string why; !SoundTables(ttf, why)) {
    error = "not a usable TrueType font: " + file.string() + ": " + why;
    return nullptr;
  }
  if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    error = "not a TrueType font: " + file.string();
    return nullptr;
  }
  const int size = 1024;
  std::vector<unsigned char> alpha(size * size);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, alpha.data(), size, size, 0, 2, nullptr)) {
    error = "cannot bake font " + file.string();
    return nullptr;
  }
  stbtt_PackSetOversampling(&pc, 1, 1);
  struct GlyphRange {
    int first, count;
  };
  // First code point and count: 32 + 95 ends at 126 and 160 + 96 ends at 255, leaving out the
  // control codes between them.
  const GlyphRange ranges[] = {{32, 95}, {160, 96}, {0x2022, 1}, {0x2026, 1}, {0x20AC, 1}, {0x2605, 2}};
  auto font = std::make_shared<Font>();
  for (const GlyphRange& r : ranges) {
    std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
    // A range that fails to pack is dropped whole and the others still load; its characters then
    // fall back to '?'.
    if (!stbtt_PackFontRange(&pc, ttf.data(), 0, kBakeSize, r.first, r.count, chars.data())) continue;
    for (int i = 0; i < r.count; ++i) {
      const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
      // A blank glyph with an advance, such as a space, is kept because it still moves the pen.
      if (c.x1 == c.x0 && c.xadvance == 0) continue;
      Glyph g;
      // The atlas is uploaded bottom row first, so v runs upwards.
      g.u0 = c.x0 / float(size);
      g.u1 = c.x1 / float(size);
      // With y0 = 0 and y1 = 64, v0 is 1 - 64/1024 = 0.9375 and v1 is 1.
      g.v0 = 1 - c.y1 / float(size);
      g.v1 = 1 - c.y0 / float(size);
      g.x0 = c.xoff;
      g.x1 = c.xoff2;
      // stb offsets grow downwards from the baseline, so they are negated and swapped: yoff -40
      // and yoff2 5 become y0 -5 and y1 40.
      g.y0 = -c.yoff2;
      g.y1 = -c.yoff;
      g.advance = c.xadvance;
      font->glyphs[static_cast<uint32_t>(r.first + i)] = g;
    }
  }
  stbtt_PackEnd(&pc);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  // This scale makes ascent minus descent equal kBakeSize, the same measure the glyphs were packed
  // with.
  float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  font->ascent = asc * scale;
  font->descent = desc * scale;
  font->lineGap = gap * scale;
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
  // Rows are written in reverse to match the flipped v; colour stays white and only alpha carries
  // the glyph's coverage.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      rgba[(static_cast<size_t>(size - 1 - y) * size + x) * 4 + 3] = alpha[y * size + x];
  font->atlas = std::make_shared<Texture>(size, size, std::move(rgba));
  font->atlas->repeat = false;
  font->name = file.filename().string();
  return font;
}

std::shared_ptr<Font> Font::LoadAsset(const std::filesystem::path& file, const std::string& path,
                                      std::string& error) {
  auto f = FromFile(file, error);
  if (f) f->name = path;
  return f;
}

std::shared_ptr<Font> Font::Default() {
  std::string error;
  auto f = Assets::Load<Font>(kDefaultPath, &error);
  if (f) return f;
  // The initialiser runs on the first failed load only, which is what limits the log to one
  // message; later failures share the same empty font.
  static std::shared_ptr<Font> empty = [&] {
    Log::Error(Str("missing font \"", kDefaultPath, "\": ", error, "; text is not drawn"));
    return std::make_shared<Font>();
  }();
  return empty;
}

// Passing null for out only measures. Otherwise quads are appended, without clearing what the
// vector already holds.
Vec2 Font::Layout(const std::string& text, const Rect& box, const TextLayoutOptions& o,
                  std::vector<GlyphQuad>* out) const {
  float scale = o.fontSize / kBakeSize;
  float lineHeight = (ascent - descent + lineGap) * scale * o.lineSpacing;
  // An empty font has zero metrics; this keeps its lines at a usable height.
  if (lineHeight <= 0) lineHeight = o.fontSize * o.lineSpacing;
  // Break into lines: explicit newlines, and at spaces when wrapping past the box's width.
  std::vector<std::vector<uint32_t>> lines(1);
  std::vector<float> widths(1, 0);
  auto advanceOf = [&](uint32_t cp) {
    const Glyph* g = Find(cp);
    return g ? g->advance * scale : 0.0f;
  };
  std::vector<uint32_t> cps = DecodeUtf8(text);
  size_t i = 0;
  while (i < cps.size()) {
    if (cps[i] == '\n') {
      lines.emplace_back();
      widths.push_back(0);
      ++i;
      continue;
    }
    // The next word with the spaces before it.
    size_t j = i;
    float w = 0;
    while (j < cps.size() && cps[j] == ' ') w += advanceOf(cps[j++]);
    while (j < cps.size() && cps[j] != ' ' && cps[j] != '\n') w += advanceOf(cps[j++]);
    // A word wider than the box stays whole on its own line, since an empty line never wraps. With
    // a box of 100, a line of 70 and a space plus word of 35, 105 exceeds 100.5 and the word moves
    // down. The half unit absorbs rounding in the summed widths.
    if (o.wrap && !lines.back().empty() && widths.back() + w > box.width + 0.5f) {
      lines.emplace_back();
      widths.push_back(0);
      while (i < j && cps[i] == ' ') ++i;  // no leading spaces on a wrapped line
      // Measured again because the dropped spaces were part of the old width.
      w = 0;
      for (size_t k = i; k < j; ++k) w += advanceOf(cps[k]);
    }
    for (size_t k = i; k < j; ++k) lines.back().push_back(cps[k]);
    widths.back() += w;
    i = j;
  }
  float maxWidth = 0;
  for (float w : widths) maxWidth = std::max(maxWidth, w);
  // There is at least one line, so empty text still measures one line high.
  float totalHeight = lineHeight * static_cast<float>(lines.size());
  if (!out) return {maxWidth, totalHeight};
  // Alignment 5 gives column 2 and row 1, which is middle right.
  int col = o.alignment % 3, row = o.alignment / 3;
  // The upper edge of the whole block. In a box 100 high, a 40 high block centred starts at 70,
  // leaving 30 above and below.
  float top = row == 0   ? box.y + box.height
              : row == 1 ? box.y + (box.height + totalHeight) * 0.5f
                         : box.y + totalHeight;
  // Extra line height is split evenly above and below the glyphs: a scaled ascent of 36 and glyph
  // height of 48 in a 72 high line put the baseline 36 + 12 = 48 below the line's top.
  float ascender = ascent * scale + (lineHeight - (ascent - descent) * scale) * 0.5f;
  for (size_t l = 0; l < lines.size(); ++l) {
    float x = col == 0   ? box.x
              : col == 1 ? box.x + (box.width - widths[l]) * 0.5f
                         : box.x + box.width - widths[l];
    float baseline = top - lineHeight * static_cast<float>(l) - ascender;
    for (uint32_t cp : lines[l]) {
      const Glyph* g = Find(cp);
      if (!g) continue;
      if (g->x1 > g->x0)
        out->push_back({{x + g->x0 * scale, baseline + g->y0 * scale},
                        {x + g->x1 * scale, baseline + g->y1 * scale},
                        {g->u0, g->v0},
                        {g->u1, g->v1}});
      x += g->advance * scale;
    }
  }
  return {maxWidth, totalHeight};
}

}  // namespace ampere
