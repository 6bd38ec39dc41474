#pragma once
// Small builders for physics tests: objects with bodies and colliders in a fresh world, and a
// behaviour that records the contact and pointer events it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/test_world.h"

namespace ampere::testing {

// Records "<object>:<event>:<other object>" lines into a shared list.
class Recorder : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(Recorder&, const std::string& event, Collider& other)> react;

  void Note(const std::string& event, Collider& other) {
    if (log) log->push_back(object().name() + ":" + event + ":" + other.object().name());
    if (react) react(*this, event, other);
  }
  void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Note("TriggerStay", o); }
  void OnTriggerExit(Collider& o) override { Note("TriggerExit", o); }
  void OnCollisionEnter(const Collision& c) override {
    lastNormal = c.contactCount() ? c.GetContact(0).normal : Vec3{0, 0, 0};
    Note("CollisionEnter", *c.collider);
  }
  void OnCollisionStay(const Collision& c) override { Note("CollisionStay", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }
  void OnMouseDown() override { Mouse("MouseDown"); }
  void OnMouseDrag() override { Mouse("MouseDrag"); }
  void OnMouseUp() override { Mouse("MouseUp"); }
  void OnMouseEnter() override { Mouse("MouseEnter"); }
  void OnMouseExit() override { Mouse("MouseExit"); }
  void Mouse(const std::string& e) {
    if (log) log->push_back(object().name() + ":" + e);
  }
  Vec3 lastNormal{0, 0, 0};
};

inline Object* Make(World& w, const std::string& name, Vec3 position, Transform* parent = nullptr) {
  Object* o = w.CreateObject(name, parent);
  o->transform().SetPosition(position);
  return o;
}

inline BoxCollider* Box(Object* o, Vec3 size, bool trigger = false) {
  auto* c = o->AddComponent<BoxCollider>();
  c->SetSize(size);
  c->SetIsTrigger(trigger);
  return c;
}

inline SphereCollider* Ball(Object* o, float radius, bool trigger = false) {
  auto* c = o->AddComponent<SphereCollider>();
  c->SetRadius(radius);
  c->SetIsTrigger(trigger);
  return c;
}

inline Recorder* Record(Object* o, std::vector<std::string>& log) {
  auto* r = o->AddComponent<Recorder>();
  r->log = &log;
  return r;
}

// A large trigger zone with three weightless balls in a row inside it, all recorded.
struct ZoneOfThreeBalls {
  Object* zone;
  Recorder* rec;
  std::vector<Object*> balls;
};
inline ZoneOfThreeBalls MakeZoneOfThreeBalls(World& w, std::vector<std::string>& log) {
  ZoneOfThreeBalls z;
  z.zone = Make(w, "Zone", {0, 0, 0});
  Box(z.zone, {6, 2, 6}, true);
  z.rec = Record(z.zone, log);
  for (int i = 0; i < 3; ++i) {
    Object* b = Make(w, "Ball" + std::to_string(i), {i - 1.0f, 0, 0});
    Ball(b, 0.25f);
    b->AddComponent<Rigidbody>()->SetUseGravity(false);
    Record(b, log);
    z.balls.push_back(b);
  }
  return z;
}

// How many lines equal `line`.
inline int Count(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// The lines of one object, without stays, in order.
inline std::vector<std::string> Milestones(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& l : log)
    if (l.rfind(prefix, 0) == 0 && l.find("Stay") == std::string::npos) out.push_back(l);
  return out;
}

// One physics step per frame.
inline void Steps(TestWorld& tw, int n) {
  for (int i = 0; i < n; ++i) tw->Step(0.02);
}

}  // namespace ampere::testing
