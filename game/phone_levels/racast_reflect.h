#pragma once
// Casts the aimed path from the phone: a ray that bounces off the board's walls, drawn as a line
// while the player holds, in the correct-path colour and wider when it ends on the charger: the
// width tells a hit from a miss to a player who cannot tell the colours apart.
#include <optional>
#include <vector>

#include "game/phone_levels/out_points1.h"
#include "platform/engine.h"

namespace ampere::game {

class RacastReflect : public Behaviour {
 public:
  static constexpr float kBoardHeight = -4.4f;

  std::optional<OutPoints1> lastData;
  LayerMask layerMask = Physics::kDefaultRaycastLayers;
  std::vector<Vec3> linePositions;
  int maxPoints = 4;
  Ref<LineRenderer> line;
  bool isReleased = false;
  bool isWayCorrect = false;
  Ref<Collider> chargerPin;
  Ref<Collider> stageCollider;
  Color pathCorrectColor{0.2f, 0.9f, 0.35f, 1};
  float pathCorrectWidth = 1;  // times the line's own width while the path reaches the charger
  OutPoints1 outResult;
  RaycastHit hit;
  int nextPoint = 0;

  void Update() override;
  void Visit(Fields& f) override;

  std::optional<OutPoints1> DrawPath(Vec3 first, Vec3 End);
  // The whole path from this object along its forward axis, as one held frame builds it.
  void RebuildPath();

 private:
  void ShowVerdict();
  float missWidth_ = -1;  // the line's authored width, read at the first cast
};

}  // namespace ampere::game
