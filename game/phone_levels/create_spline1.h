#pragma once
// The zigzag wire: a straight-segment spline from the plug's start through every corner to
// the moving plug, one point added per corner and the last point kept on the plug.
#include <vector>

#include "platform/engine.h"
#include "platform/spline.h"

namespace ampere::game {

class CreateSpline1 : public Behaviour {
 public:
  Spline spline{SplineType::Linear};
  Ref<SplineComputer> splineComputer;
  std::vector<Vec3> pathValues;
  std::vector<::ampere::SplinePoint> _splinePoints;
  Ref<TubeGenerator> splineMesh;
  Ref<Transform> player;
  Ref<Transform> wireStartPosition;

  void Update() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<CreateSpline1>& t);

  void SplinePoint();

 private:
  // One of the behaviour's listed fields, though nothing reads it.
  [[maybe_unused]] bool once = false;
};

}  // namespace ampere::game
