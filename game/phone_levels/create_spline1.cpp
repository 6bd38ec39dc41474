/*
 * Grows a wire behind the moving player. SplinePoint appends a control point at the player's
 * position, and Update then drags the newest point along with the player, so older points stay
 * where they were added. Both edits go to the local spline and, when set, to the scene's spline
 * computer, which keeps the two in step.
 */
#include "game/phone_levels/create_spline1.h"

namespace ampere::game {

void CreateSpline1::Visit(Fields& f) {
  f("splineComputer", splineComputer)("splineMesh", splineMesh)("player", player);
  f("wireStartPosition", wireStartPosition);
}

void CreateSpline1::Describe(TypeBuilder<CreateSpline1>& t) {
  t.Op("SplinePoint", &CreateSpline1::SplinePoint);
}

void CreateSpline1::SplinePoint() {
  if (!player) return;
  ampere::SplinePoint p;
  p.type = 0;
  p.position = player->position();
  p.color = {0, 0, 0, 0};
  p.normal = {0, 1, 0};
  p.size = 0.7f;
  p.tangent = p.tangent2 = {0, 0, 0};
  pathValues.push_back(p.position);
  _splinePoints.push_back(p);
  spline.SetPoints(_splinePoints);
  if (splineComputer) {
    splineComputer->type = spline.type();
    splineComputer->SetPoints(_splinePoints);
  }
}

void CreateSpline1::Update() {
  // A single point has no segment yet, and moving it would drag the wire's start away from where
  // it was set.
  if (_splinePoints.size() <= 1 || !player) return;
  Vec3 at = player->position();
  _splinePoints.back().position = at;
  int last = static_cast<int>(_splinePoints.size()) - 1;
  spline.SetPointPosition(last, at);
  if (splineComputer) splineComputer->SetPointPosition(last, at);
}

AMPERE_COMPONENT(CreateSpline1);

}  // namespace ampere::game
