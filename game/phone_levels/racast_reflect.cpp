#include "game/phone_levels/racast_reflect.h"

#include "platform/engine.h"

namespace ampere::game {

void RacastReflect::Visit(Fields& f) {
  f("layerMask", layerMask)("maxPoints", maxPoints, 1, 64)("line", line)("isReleased", isReleased);
  f("chargerPin", chargerPin)("stageCollider", stageCollider)("pathCorrectColor", pathCorrectColor);
  f("pathCorrectWidth", pathCorrectWidth, 1.0f, 4.0f);
}

void RacastReflect::Update() {
  Input& input = Input::Current();
  if (input.GetMouseButtonDown(0) && !isReleased && line) line->SetEnabled(true);
  if (input.GetMouseButton(0) && !isReleased) RebuildPath();
  if (input.GetMouseButtonUp(0) && !isReleased) {
    if (line) line->SetEnabled(false);
    isReleased = true;
    if (!isWayCorrect) {
      // A wrong aim switches both targets off, so the phone cannot trigger them by touching them
      // on its way.
      if (chargerPin) chargerPin->SetEnabled(false);
      if (stageCollider) stageCollider->SetEnabled(false);
    }
  }
}

void RacastReflect::RebuildPath() {
  linePositions.clear();
  lastData = DrawPath(transform().position(), transform().forward());
  // Each cast may add a start point, so the bound grows while the loop runs; the cast after the
  // last point adds none but still decides the colour.
  for (size_t i = 0; i < linePositions.size(); ++i)
    if (lastData) lastData = DrawPath(lastData->HitPoint, lastData->Direction);
  if (!line) return;
  for (size_t i = 0; i < linePositions.size(); ++i) line->SetPosition(static_cast<int>(i), linePositions[i]);
}

std::optional<OutPoints1> RacastReflect::DrawPath(Vec3 first, Vec3 End) {
  if (glm::length(End) < 1e-6f) return std::nullopt;  // a cast from the path's end has no way to go
  if (!Physics::Raycast(first, End, hit, Physics::kInfinity, layerMask.value)) return std::nullopt;
  bool drawn = static_cast<int>(linePositions.size()) < maxPoints;
  if (drawn) {
    linePositions.push_back({first.x, kBoardHeight, first.z});
    if (line) {
      line->SetPositionCount(static_cast<int>(linePositions.size()) + 1);
      line->SetPosition(line->positionCount() - 1, {hit.point.x, kBoardHeight, hit.point.z});
    }
  }
  outResult = OutPoints1{};
  outResult.isHited = true;
  outResult.HitPoint = hit.point;
  const Object& other = hit.collider->object();
  bool onCharger = other.CompareTag("ChargerPin");
  if (!onCharger && !other.CompareTag("Obstacle"))
    outResult.Direction = End - 2 * glm::dot(End, hit.normal) * hit.normal;
  // The phone travels the drawn line only: a charger that a cast past its last point finds is a
  // miss, or the phone would stop at that point (a shelf's edge) with neither a win nor a fail.
  isWayCorrect = onCharger && drawn;
  ShowVerdict();
  return outResult;
}

void RacastReflect::ShowVerdict() {
  if (!line) return;
  if (missWidth_ < 0) missWidth_ = line->startWidth;
  line->material().color = isWayCorrect ? pathCorrectColor : Color::White();  // white: a miss
  line->startWidth = line->endWidth = isWayCorrect ? missWidth_ * pathCorrectWidth : missWidth_;
}

AMPERE_COMPONENT(RacastReflect);

}  // namespace ampere::game
