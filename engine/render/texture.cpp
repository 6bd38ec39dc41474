/*
 * Keeps images in memory as RGBA, four bytes a pixel, built from raw bytes, a flat colour, a
 * computed dot or an asset file. A file with the extension .png is checked and measured at load
 * but stays compressed until `pixels()` is first called; other files are decoded at once. Pixel
 * reads therefore go through `pixels()`, which may fill the buffer even on a const texture.
 * Replacing the pixels raises a version number, against which the cached opacity answer is
 * checked.
 */
#include "engine/render/texture.h"

#include <stb_image.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/core/log.h"
#include "engine/serialize/asset_file.h"

namespace ampere {

// Ids start at 1, so 0 is not handed out; the atomic counter keeps them distinct across threads.
static uint64_t NextResourceId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)), id_(NextResourceId()) {
  // Makes the buffer fit the size: missing bytes become 255 (opaque white), surplus ones are cut.
  rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (!encoded_.empty()) Decode();
  return rgba_;
}

// Outside the image the answer is the clear colour, found without decoding anything.
Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const uint8_t* p = &pixels()[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Scans the alpha bytes once per version, stopping at the first that is not 255. On a texture
// still compressed this forces the decode.
bool Texture::opaque() const {
  if (opaqueVersion_ != version_) {
    opaque_ = true;
    const std::vector<uint8_t>& px = pixels();
    for (size_t i = 3; i < px.size() && opaque_; i += 4) opaque_ = px[i] == 255;
    opaqueVersion_ = version_;
  }
  return opaque_;
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
  // The compressed copy has to go first, or the next `pixels()` would decode it over the new data.
  encoded_.clear();
  encoded_.shrink_to_fit();
  rgba_ = std::move(rgba);
  rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
  ++version_;
}

// Rounds to nearest: 0.5 gives 127.5, stored as 128.
static uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

std::shared_ptr<Texture> Texture::Solid(Color c) {
  return std::make_shared<Texture>(1, 1, std::vector<uint8_t>{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
}

std::shared_ptr<Texture> Texture::White() {
  // Every caller shares this one object, so changing its pixels changes it for all of them.
  static std::shared_ptr<Texture> white = Solid(Color::White());
  return white;
}

std::shared_ptr<Texture> Texture::StandIn() {
  static std::shared_ptr<Texture> magenta = Solid(Color::Magenta());
  return magenta;
}

std::shared_ptr<Texture> Texture::SoftDot() {
  static std::shared_ptr<Texture> dot = [] {
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Takes pixel centres into -1..1: x = 0 gives 0.5 / 64 * 2 - 1 = -0.984.
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        // Only alpha varies, as 1 - d³: halfway out it is 0.875, stored as 223. The clamp makes
        // the corners, where d exceeds 1, fully transparent.
        px[(y * n + x) * 4 + 3] = Byte(1.0f - std::pow(math::Clamp01(d), 3.0f));
      }
    return std::make_shared<Texture>(n, n, std::move(px));
  }();
  return dot;
}

namespace {

uint32_t Crc32(const uint8_t* p, size_t n) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t Be32(const uint8_t* p) {
  // Widened before shifting, since a byte of 128 or more shifted by 24 would overflow an int.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The decoder reads past a cut or damaged PNG as if the rest were zeros and hands back a picture
// with a grey band: walk the chunks first, checking each one's length and checksum, up to IEND.
bool SoundPng(const std::string& bytes, std::string& why) {
  std::span<const uint8_t> b(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 8 || std::memcmp(b.data(), kSignature, 8) != 0) {
    why = "not a PNG file";
    return false;
  }
  for (size_t at = 8;;) {
    // `at` never passes the end, so the subtraction cannot wrap. Twelve bytes is the smallest
    // chunk: length, type and checksum, with no data.
    if (b.size() - at < 12) {
      why = "truncated: it ends before its IEND chunk";
      return false;
    }
    uint32_t length = Be32(&b[at]);
    // Compared by subtraction, so a huge claimed length cannot overflow a sum and slip through.
    if (length > b.size() - at - 12) {
      why = "truncated: a chunk claims " + std::to_string(length) + " bytes";
      return false;
    }
    // The checksum covers the type and the data but not the length field, hence the start at +4
    // and the 4 extra bytes.
    if (Crc32(&b[at + 4], length + 4) != Be32(&b[at + 8 + length])) {
      why = "damaged: chunk \"" + std::string(reinterpret_cast<const char*>(&b[at + 4]), 4) +
            "\" fails its checksum";
      return false;
    }
    if (std::memcmp(&b[at + 4], "IEND", 4) == 0) return true;
    at += 12 + length;
  }
}

}  // namespace

std::shared_ptr<Texture> Texture::LoadAsset(const std::filesystem::path& file, const std::string& path,
                                            std::string& error) {
  std::string bytes, why;
  if (!ReadAssetFile(file, bytes, why) || (file.extension() == ".png" && !SoundPng(bytes, why))) {
    error = "cannot read texture \"" + path + "\": " + why;
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  if (file.extension() == ".png") {
    // Reads just the dimensions, so the size is known before any pixels are.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                               &w, &h, &channels)) {
      error = "cannot read texture \"" + path +
              "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
      return nullptr;
    }
    // Every chunk is whole and checked, so what is left to go wrong in decoding is the decoder's.
    auto t = std::make_shared<Texture>(0, 0, std::vector<uint8_t>{});
    t->width_ = w, t->height_ = h;
    t->encoded_ = std::move(bytes);
    t->name = path;
    return t;
  }
  stbi_set_flip_vertically_on_load(1);  // GL's first row is the bottom one
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    error = "cannot read texture \"" + path +
            "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return nullptr;
  }
  // Copied out because the decoder's buffer must be released with its own call.
  std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  auto t = std::make_shared<Texture>(w, h, std::move(px));
  t->name = path;
  return t;
}

// Leaves `version_` alone, as the picture is the same one in another form.
void Texture::Decode() const {
  int w = 0, h = 0, channels = 0;
  stbi_set_flip_vertically_on_load(1);  // GL's first row is the bottom one
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded_.data()),
                                              static_cast<int>(encoded_.size()), &w, &h, &channels, 4);
  // Dropped whether or not decoding worked, so a failure is logged once and the magenta fill
  // stays.
  encoded_.clear();
  encoded_.shrink_to_fit();
  // The size must match the one read at load, because `GetPixel` computes its offsets from it.
  if (data && w == width_ && h == height_) {
    rgba_.assign(data, data + static_cast<size_t>(w) * h * 4);
  } else {
    Log::Error("cannot read texture \"" + name +
               "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + "; drawn magenta");
    rgba_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    for (size_t i = 0; i < rgba_.size(); i += 4) rgba_[i] = 255, rgba_[i + 2] = 255, rgba_[i + 3] = 255;
  }
  stbi_image_free(data);
}

}  // namespace ampere
