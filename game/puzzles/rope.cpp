/*
 * Keeps one list of enabled ropes for the whole program, which RopeManager walks through Live to
 * find what a finger crosses. OnEnable and OnDisable maintain it, and dead references are dropped
 * along the way.
 */
#include "game/puzzles/rope.h"

#include <algorithm>

#include "platform/tween.h"

namespace ampere::game {
namespace {
std::vector<Ref<Rope>>& Ropes() {
  static std::vector<Ref<Rope>> ropes;
  return ropes;
}
}  // namespace

void Rope::Visit(Fields& f) { f("phone", phone); }

void Rope::Describe(TypeBuilder<Rope>& t) { t.Op("CutMethod", &Rope::CutMethod); }

void Rope::OnEnable() {
  auto& ropes = Ropes();
  std::erase_if(ropes, [](const Ref<Rope>& r) { return !r; });
  ropes.emplace_back(this);
}

void Rope::OnDisable() {
  std::erase_if(Ropes(), [this](const Ref<Rope>& r) { return !r || r.get() == this; });
}

const std::vector<Ref<Rope>>& Rope::Live() {
  // The caller gets the shared list itself, not a copy, so no rope may be enabled or disabled
  // while it is being walked.
  std::erase_if(Ropes(), [](const Ref<Rope>& r) { return !r; });
  return Ropes();
}

void Rope::CutMethod() {
  if (!phone) return;
  if (auto* body = phone->object().GetComponent<Rigidbody>())
    body->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
  tween::Rotate(*phone, {0, 0, 0}, 0.2f);
}

AMPERE_COMPONENT(Rope);

}  // namespace ampere::game
