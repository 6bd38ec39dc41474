#include "engine/render/texture.h"

#include <stb_image.h>

#include <atomic>
#include <cmath>

namespace ampere {

static uint64_t NextResourceId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)), id_(NextResourceId()) {
  rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
  rgba_ = std::move(rgba);
  rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
  ++version_;
}

static uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

std::shared_ptr<Texture> Texture::Solid(Color c) {
  return std::make_shared<Texture>(1, 1, std::vector<uint8_t>{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
}

std::shared_ptr<Texture> Texture::White() {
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
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        px[(y * n + x) * 4 + 3] = Byte(1.0f - std::pow(math::Clamp01(d), 3.0f));
      }
    return std::make_shared<Texture>(n, n, std::move(px));
  }();
  return dot;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::filesystem::path& file, const std::string& path,
                                            std::string& error) {
  int w = 0, h = 0, channels = 0;
  stbi_set_flip_vertically_on_load(1);  // GL's first row is the bottom one
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = "cannot read texture \"" + path +
            "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return nullptr;
  }
  std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  auto t = std::make_shared<Texture>(w, h, std::move(px));
  t->name = path;
  return t;
}

}  // namespace ampere
