/*
 * Cuts ropes under the finger. Each frame Update casts a ray at the pointer, then CutAlong sweeps
 * the screen path since the last frame and compares it with every live rope's segments as they
 * appear on screen. Both routes end in Cut, which frees the phone, destroys the whole rope and
 * plays the effects. The sweep depends on held_ and last_, which Update refreshes last.
 */
#include "game/puzzles/rope_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/puzzles/rope.h"

namespace ampere::game {
namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float PointToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A zero-length segment, such as a finger that has not moved, counts as the point a, which
  // avoids dividing by zero.
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Distance between two screen segments (0 when they cross).
float SegmentDistance(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  Vec2 r = b - a, s = d - c;
  // Solves a + t*r = c + u*s; the segments cross when t and u both lie in 0 to 1. For (0,0)-(4,0)
  // and (1,-1)-(1,1), den is 8, t is 0.25 and u is 0.5, so the distance is 0. Near-parallel lines
  // skip this and use the end points.
  float den = Cross(r, s);
  if (std::fabs(den) > 1e-9f) {
    float t = Cross(c - a, s) / den, u = Cross(c - a, r) / den;
    if (t >= 0 && t <= 1 && u >= 0 && u <= 1) return 0;
  }
  return std::min(
      {PointToSegment(a, c, d), PointToSegment(b, c, d), PointToSegment(c, a, b), PointToSegment(d, a, b)});
}

struct Span {
  Vec3 a, b;
  float radius;
};

// A segment's core line and thickness in the world: a capsule's axis, else its centre.
Span SpanOf(Collider& c) {
  Transform& t = c.transform();
  Vec3 centre = t.TransformPoint(c.center());
  if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
    Vec3 axis{0, 0, 0};
    axis[cap->direction()] = 1;
    Vec3 s = t.lossyScale();
    // The height includes the round caps: height 2 and radius 0.5 leave 0.5 each side of the
    // centre at scale 1. A capsule no taller than its caps shrinks to a point.
    float half = std::max(0.0f, cap->height() * 0.5f - cap->radius()) * std::fabs(s[cap->direction()]);
    Vec3 dir = t.TransformDirection(axis);
    return {centre - dir * half, centre + dir * half, cap->radius() * std::max({s.x, s.y, s.z})};
  }
  return {centre, centre, 0.05f};
}

Vec2 Screen(Camera& cam, Vec3 p) {
  Vec3 s = cam.WorldToScreenPoint(p);
  return {s.x, s.y};
}

}  // namespace

void RopeManager::Visit(Fields& f) {
  f("winCount", winCount)("trailEffect", trailEffect)("RopeCute", RopeCute)("ropeParticle", ropeParticle);
  f("isTutorial", isTutorial)("TutCanvas", TutCanvas);
}

void RopeManager::Update() {
  Input& input = Input::Current();
  Vec3 pointer = input.mousePosition();
  Vec2 now{pointer.x, pointer.y};
  if (input.GetMouseButton(0)) {
    if (Camera* cam = Camera::main()) {
      RaycastHit hit;
      if (Physics::Raycast(cam->ScreenPointToRay(pointer), hit)) {
        if (trailEffect) {
          Vec3 p = trailEffect->position();
          trailEffect->SetPosition({hit.point.x, hit.point.y, p.z});
        }
        // Cut marks the rope's root as being destroyed, so CutAlong passes over it later in this
        // same frame.
        if (hit.collider->CompareTag("Rope")) Cut(hit.collider->object());
      }
      // The ray above sees only where the finger is now; a quick swipe jumps over a thin rope.
      CutAlong(held_ ? last_ : now, now, *cam);
    }
  }
  if (input.GetMouseButtonDown(0) && trailEffect) trailEffect->object().SetActive(true);
  if (input.GetMouseButtonUp(0) && trailEffect) trailEffect->object().SetActive(false);
  // Must stay after the sweep. On the first frame of a press held_ is still false, so the sweep is
  // a single point and not a line from where the finger last was.
  held_ = input.GetMouseButton(0);
  last_ = now;
}

bool RopeManager::AcceptsInput() const {
  for (const Ref<Rope>& rope : Rope::Live())
    if (rope && !rope->object().destroying() && rope->object().world() == object().world()) return true;
  return false;
}

void RopeManager::CutAlong(Vec2 from, Vec2 to, Camera& cam) {
  // Ropes are collected first and cut after the walk, so nothing a cut sets off can alter the live
  // list during the loop.
  std::vector<Ref<Object>> crossed;
  for (const Ref<Rope>& rope : Rope::Live()) {
    if (!rope || rope->object().destroying() || rope->object().world() != object().world()) continue;
    Transform& root = rope->transform();
    for (int i = 0; i < root.childCount(); ++i) {
      Object& segment = root.GetChild(i)->object();
      auto* c = segment.GetComponent<Collider>();
      if (!c || !segment.CompareTag("Rope")) continue;
      Span span = SpanOf(*c);
      Vec2 a = Screen(cam, span.a), b = Screen(cam, span.b);
      // The rope's thickness on screen where it is: its radius seen at its depth.
      Vec3 mid = (span.a + span.b) * 0.5f;
      // If the radius spans 12 pixels at this depth, a swipe passing within 12 pixels of the core
      // line cuts.
      float across = glm::length(Screen(cam, mid + cam.transform().right() * span.radius) - Screen(cam, mid));
      if (SegmentDistance(from, to, a, b) <= across) {
        crossed.emplace_back(&segment);
        // One segment is enough, because Cut takes the whole rope.
        break;
      }
    }
  }
  for (auto& s : crossed)
    if (s) Cut(*s);
}

void RopeManager::Cut(Object& segment) {
  Transform* parent = segment.transform().parent();
  Rope* rope = parent ? parent->object().GetComponent<Rope>() : nullptr;
  if (!rope || parent->object().destroying()) return;
  // Freed before the root is destroyed; a phone still parented below it would be destroyed too.
  if (Transform* phone = rope->phone.get()) phone->SetParent(nullptr, true);
  Destroy(&parent->object());
  if (RopeCute)
    for (auto* source : RopeCute->object().GetComponentsInChildren<AudioSource>(true)) source->Play();
  if (ropeParticle) {
    Transform& fx = ropeParticle->transform();
    Vec3 at = segment.transform().position();
    fx.SetPosition({at.x, at.y, fx.position().z});
    ropeParticle->Play();
  }
  if (isTutorial) {
    isTutorial = false;
    if (TutCanvas) TutCanvas->SetActive(false);
  }
}

AMPERE_COMPONENT(RopeManager);

}  // namespace ampere::game
