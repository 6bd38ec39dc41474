/*
 * Turns a frame's interface items into textured triangles in screen pixels. DrawUi walks the items
 * in the order given and gathers image, text and particle vertices in one shared batch, handed to
 * GpuCache::DrawFlat when the texture or clip changes and once more at the end. Image and glyph
 * points go through the object's local-to-world matrix and then the item's motion. UiCoversScreen
 * takes an image's corners the same way to tell whether that image alone hides the screen.
 */
#include "engine/render/ui_pass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/flat_geometry.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace ampere {

namespace {

// Nine quads: corners of the border's size, edges and middle stretched. Each quad is given by
// its local corners and sprite uv corners.
void SlicedVertices(const Image& img, Rect rect, const Mat4& m, const UiMotion& motion, Vec4 col,
                    std::vector<FlatVertex>& out) {
  const Texture& tex = *img.sprite.asset;
  float tw = static_cast<float>(std::max(1, tex.width())), th = static_cast<float>(std::max(1, tex.height()));
  Vec4 b = img.sliceBorder;
  float s = img.sliceScale;
  // Borders never overlap, however small the rectangle.
  float kx = std::min(1.0f, rect.width / std::max(1e-3f, (b.x + b.z) * s));
  // Borders of 20 and 20 at scale 1 in a rectangle 30 high give ky = 30 / 40 = 0.75, so each
  // shrinks to 15 and the middle row has no height. The 1e-3 guards against dividing by zero
  // borders.
  float ky = std::min(1.0f, rect.height / std::max(1e-3f, (b.y + b.w) * s));
  float xs[4] = {rect.x, rect.x + b.x * s * kx, rect.max().x - b.z * s * kx, rect.max().x};
  float ys[4] = {rect.y, rect.y + b.y * s * ky, rect.max().y - b.w * s * ky, rect.max().y};
  // The cuts use the unscaled border, so a shrunken corner still shows its whole part of the
  // sprite: a border of 8 on a texture 32 wide cuts at 0.25.
  float us[4] = {0, b.x / tw, 1 - b.z / tw, 1};
  float vs[4] = {0, b.y / th, 1 - b.w / th, 1};
  auto corner = [&](int i, int j) {
    Vec2 p = motion.Apply(Vec2(m * Vec4(xs[i], ys[j], 0, 1)));
    return FlatVertex{Vec3(p, 0), {us[i], vs[j]}, col};
  };
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      FlatVertex a = corner(i, j), bb = corner(i + 1, j), c = corner(i + 1, j + 1), d = corner(i, j + 1);
      out.insert(out.end(), {a, bb, c, a, c, d});
    }
}

}  // namespace

// Judges each image alone: two that cover the screen only together do not count. Doubtful cases
// are skipped, since a wrong yes would leave an outdated 3D picture in view.
bool UiCoversScreen(const std::vector<UiDrawItem>& items, int width, int height) {
  for (const UiDrawItem& item : items) {
    auto* img = dynamic_cast<Image*>(item.component);
    if (!img || item.clipped || img->fillAmount < 1 || img->preserveAspect) continue;
    Color c = img->color;
    if (auto* sel = img->object().GetComponent<Selectable>(); sel && sel->graphic() == img)
      c = Mul(c, sel->tint());
    // The factors multiply: 1.0 from the colour, 0.95 from the item and 0.94 from the motion give
    // 0.893, below 0.9, so the image is passed over.
    if (c.a * item.alpha * item.motion.alpha < kCoveringAlpha) continue;
    if (img->sprite && !img->sprite->opaque()) continue;
    RectTransform* rt = img->rectTransform();
    if (!rt) continue;
    Rect rect = rt->rect();
    const Mat4& m = img->transform().localToWorld();
    Vec2 lo(1e30f), hi(-1e30f);
    Vec2 corners[4] = {
        {rect.x, rect.y}, {rect.max().x, rect.y}, {rect.max().x, rect.max().y}, {rect.x, rect.max().y}};
    for (Vec2& c : corners) {
      c = item.motion.Apply(Vec2(m * Vec4(c, 0, 1)));
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    // Upright (a turned rectangle's bounds would cover more than it does) and over every pixel.
    bool upright =
        std::abs(corners[0].y - corners[1].y) < 0.5f && std::abs(corners[1].x - corners[2].x) < 0.5f;
    if (upright && lo.x <= 0 && lo.y <= 0 && hi.x >= static_cast<float>(width) &&
        hi.y >= static_cast<float>(height))
      return true;
  }
  return false;
}

void DrawUi(World& world, const std::vector<UiDrawItem>& items, int width, int height, GpuCache& gpu,
            RenderStats& stats) {
  glViewport(0, 0, width, height);
  // Without a depth test later items paint over earlier ones; without culling a mirrored
  // transform, which reverses the winding, still draws.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Mat4 screen =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
  std::vector<FlatVertex> batch;
  GLuint batchTex = 0;
  bool batchClipped = false;
  Rect batchClip;
  auto flush = [&] {
    if (batch.empty()) return;
    if (batchClipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(batchClip.x)), static_cast<GLint>(std::floor(batchClip.y)),
                static_cast<GLsizei>(std::ceil(batchClip.width)),
                static_cast<GLsizei>(std::ceil(batchClip.height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    gpu.DrawFlat(batch, batchTex, screen, stats);
    batch.clear();
  };
  // Must run before an item's vertices are appended: it flushes what was gathered under the old
  // texture and clip, then records the new ones. The clip rectangles are compared only for clipped
  // items.
  auto use = [&](GLuint tex, const UiDrawItem& item) {
    if (tex != batchTex || item.clipped != batchClipped || (item.clipped && !(item.clip == batchClip))) {
      flush();
      batchTex = tex;
      batchClipped = item.clipped;
      batchClip = item.clip;
    }
  };
  auto place = [](const Mat4& m, const UiMotion& motion, Vec2 local) {
    return Vec3(motion.Apply(Vec2(m * Vec4(local, 0, 1))), 0);
  };
  for (const UiDrawItem& item : items) {
    ++stats.uiItems;
    const UiMotion& mo = item.motion;
    if (auto* img = dynamic_cast<Image*>(item.component)) {
      Color c = img->color;
      if (auto* sel = img->object().GetComponent<Selectable>(); sel && sel->graphic() == img)
        c = Mul(c, sel->tint());
      c.a *= mo.alpha;
      // Skipped before `use`, so an invisible image does not split the batch around it.
      if (c.a <= 0) continue;
      use(gpu.TextureOf(img->sprite.asset), item);
      RectTransform* rt = img->rectTransform();
      Rect rect = rt ? rt->rect() : Rect{-50, -50, 100, 100};
      if (img->preserveAspect && img->sprite && img->sprite->height() > 0) {
        float aspect = static_cast<float>(img->sprite->width()) / static_cast<float>(img->sprite->height());
        // Fits the sprite inside the rectangle: at 50 x 100 in 200 x 100 the aspect is 0.5, so w
        // is min(200, 50) = 50 and h is 100.
        float w = std::min(rect.width, rect.height * aspect), h = w / aspect;
        rect = {rect.center().x - w * 0.5f, rect.center().y - h * 0.5f, w, h};
      }
      const Mat4& m = img->transform().localToWorld();
      Vec4 col = ToVec4(c);
      if (img->sliced() && img->fillAmount >= 1) {
        SlicedVertices(*img, rect, m, mo, col, batch);
        continue;
      }
      // Fill points are fractions of the rectangle and serve as uv too, so a partial fill cuts the
      // sprite instead of squeezing it.
      for (Vec2 t : img->FilledTriangles())
        batch.push_back({place(m, mo, {rect.x + t.x * rect.width, rect.y + t.y * rect.height}), t, col});
    } else if (auto* text = dynamic_cast<Text*>(item.component)) {
      std::string shown = text->DrawnText(world.unscaledTime());
      if (text->color.a * item.alpha * mo.alpha <= 0 || shown.empty()) continue;
      const Font& font = text->fontOrDefault();
      if (!font.atlas) continue;
      use(gpu.TextureOf(font.atlas), item);
      const Mat4& m = text->transform().localToWorld();
      Vec4 col = ToVec4(text->color);
      col.w *= item.alpha * mo.alpha;
      for (const GlyphQuad& q : text->LayoutQuadsOf(shown)) {
        FlatVertex va{place(m, mo, q.min), q.uvMin, col},
            vb{place(m, mo, {q.max.x, q.min.y}), {q.uvMax.x, q.uvMin.y}, col},
            vc{place(m, mo, q.max), q.uvMax, col},
            vd{place(m, mo, {q.min.x, q.max.y}), {q.uvMin.x, q.uvMax.y}, col};
        batch.insert(batch.end(), {va, vb, vc, va, vc, vd});
      }
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(item.component)) {
      auto tex = ps->material().mainTexture.asset ? ps->material().mainTexture.asset : Texture::SoftDot();
      use(gpu.TextureOf(tex), item);
      // Sizes are in the canvas' reference units.
      float s = item.canvas ? item.canvas->rootCanvas()->scaleFactor() : 1.0f;
      stats.particles += ps->particleCount();
      // Both axes lie along the screen and are s long, so at a scale factor of 1.5 a size of 10
      // becomes 15 pixels.
      ParticleVertices(*ps, Vec3(s, 0, 0), Vec3(0, s, 0), batch);
    }
  }
  // `use` flushes only on a change, so the last batch is still waiting here.
  flush();
  // The last flush may have left the scissor on, and it would limit a later glClear too.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace ampere
