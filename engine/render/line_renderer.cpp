/*
 * Stores a line's points, guards access to them by index, and lists the line for drawing while it
 * is live. The quads themselves are built elsewhere from these points.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/log.h"
#include "engine/render/render_lists.h"
#include "engine/serialize/fields.h"

namespace ampere {

void LineRenderer::SetPositionCount(int count) {
  // A negative count empties the line. Growing two points A, B to four gives A, B, B, B, so the
  // added segments have no length until their points are set.
  if (count < 0) count = 0;
  Vec3 fill = positions_.empty() ? Vec3(0) : positions_.back();
  positions_.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index < 0 || index >= positionCount()) {
    Log::Error(
        Str("LineRenderer on ", object().Path(), ": point ", index, " is outside 0..", positionCount() - 1));
    return;
  }
  positions_[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return positions_[static_cast<size_t>(index)];
}

// An index out of range reads as the zero point, which in local mode becomes the object's own
// origin.
Vec3 LineRenderer::WorldPoint(int index) const {
  Vec3 p = GetPosition(index);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

void LineRenderer::Visit(Fields& f) {
  Renderer::Visit(f);
  f("positions", positions_)("startWidth", startWidth)("endWidth", endWidth)("startColor", startColor);
  f("endColor", endColor)("useWorldSpace", useWorldSpace)("loop", loop);
}

void LineRenderer::OnLive() {
  if (auto* lists = RenderLists::Of(*this)) lists->lines.Add(this);
}

void LineRenderer::OnNotLive() {
  if (auto* lists = RenderLists::Of(*this)) lists->lines.Remove(this);
}

AMPERE_COMPONENT(LineRenderer);

}  // namespace ampere
