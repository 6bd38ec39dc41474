#pragma once
// A strip of camera-facing segments through a list of points, coloured by its material.
#include <vector>

#include "engine/render/renderer.h"

namespace ampere {

class LineRenderer : public Renderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);     // new points repeat the last one (or the origin)
  void SetPosition(int index, Vec3 p);  // out of range: ignored with an error line
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
  const std::vector<Vec3>& positions() const { return positions_; }
  // A point in world space (points are local to the object unless useWorldSpace).
  Vec3 WorldPoint(int index) const;

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();  // multiplied with the material colour
  Color endColor = Color::White();
  bool useWorldSpace = true;
  bool loop = false;

  void Visit(Fields& f) override;

 protected:
  void OnLive() override;
  void OnNotLive() override;
  void OnFree() override { OnNotLive(); }

 private:
  std::vector<Vec3> positions_;
};

}  // namespace ampere
