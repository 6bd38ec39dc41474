// Contacts: after each step the touching collider pairs are compared with the last step's and
// recorded as enter / stay / exit events. The Contacts phase then delivers them to the
// behaviours of both objects (and of the objects owning their bodies). Hooks may disable,
// switch or destroy anything: every event is checked again just before it is sent, the exits
// a hook causes follow the event that caused them, and a pair's exit is sent once.
#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/physics/physics_scene.h"

namespace ampere {
namespace {

// Points closer than this count as touching (shapes within a centimetre).
constexpr float kTouchDistance = 0.01f;

bool Usable(const Collider* c) { return c && c->isActiveAndEnabled() && !c->object().destroying(); }

struct Found {
  ContactKey key;
  ColliderProxy* a;
  ColliderProxy* b;
  bool trigger;
  ContactData data;
};

}  // namespace

// A component type is a behaviour or not for good: asking once per type spares a failed
// dynamic_cast per component and step, a measurable share of a busy pile's step.
bool PhysicsScene::HasBehaviour(const Object& o) {
  for (auto& c : o.components()) {
    const ComponentType* type = &c->type();
    auto known = std::find_if(behaviourTypes.begin(), behaviourTypes.end(),
                              [type](auto& entry) { return entry.first == type; });
    if (known == behaviourTypes.end())
      known = behaviourTypes.insert(known, {type, dynamic_cast<Behaviour*>(c.get()) != nullptr});
    if (known->second) return true;
  }
  return false;
}

bool PhysicsScene::Listens(ColliderProxy& cp) {
  if (cp.listenStep != steps) {
    cp.listenStep = steps;
    cp.listens =
        HasBehaviour(cp.collider->object()) ||
        (cp.body && &cp.body->rb->object() != &cp.collider->object() && HasBehaviour(cp.body->rb->object()));
  }
  return cp.listens;
}

ColliderProxy* PhysicsScene::Resolve(const btCollisionObject* o, int index) const {
  auto* info = o ? static_cast<ObjectInfo*>(o->getUserPointer()) : nullptr;
  if (!info) return nullptr;
  if (info->single) return info->single;
  if (info->body && info->body->compound && index >= 0 && index < static_cast<int>(info->body->solids.size()))
    return info->body->solids[index];
  return nullptr;
}

namespace {

// The touching points of this step, one entry per point, for pairs a behaviour would hear of.
std::vector<Found> GatherTouching(PhysicsScene& s) {
  std::vector<Found> found;
  // With nobody to hear them, the step's contact points are not gathered at all (the pairs
  // still held end as they would with no points).
  bool anyListens = false;
  for (auto& cp : s.colliders)
    if (s.Listens(*cp)) {
      anyListens = true;
      break;
    }
  int manifolds = anyListens ? s.dispatcher.getNumManifolds() : 0;
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
    int n = m->getNumContacts();
    if (n == 0) continue;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderProxy* pa = s.Resolve(m->getBody0(), pt.m_index0);
      ColliderProxy* pb = s.Resolve(m->getBody1(), pt.m_index1);
      if (!pa || !pb || pa == pb) continue;
      if (!s.Listens(*pa) && !s.Listens(*pb)) continue;
      Collider* ca = pa->live();
      Collider* cb = pb->live();
      if (!Usable(ca) || !Usable(cb)) continue;
      if (!s.LayersCollide(ca->object().layer(), cb->object().layer())) continue;
      bool trigger = ca->isTrigger() || cb->isTrigger();
      if (trigger ? !(pa->body || pb->body)
                  : !(pa->info.kind == BodyKind::Dynamic || pb->info.kind == BodyKind::Dynamic))
        continue;
      // Normal on B points towards A; keep the pair ordered by creation.
      Vec3 normal = FromBt(pt.m_normalWorldOnB);
      if (ca->sequence() > cb->sequence()) {
        std::swap(pa, pb);
        std::swap(ca, cb);
        normal = -normal;
      }
      Found f{{ca->sequence(), cb->sequence()}, pa, pb, trigger, {}};
      if (!trigger) {
        ContactPoint p;
        p.point = FromBt(pt.getPositionWorldOnB());
        p.normal = normal;
        p.separation = pt.getDistance();
        p.thisCollider = ca;
        p.otherCollider = cb;
        f.data.points.push_back(p);
        f.data.impulse = normal * pt.getAppliedImpulse();
      }
      found.push_back(std::move(f));
    }
  }
  return found;
}

// One entry per pair, sorted by key, with the points of all its manifolds.
std::vector<Found> MergePairs(std::vector<Found> found) {
  std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
  std::vector<Found> pairs;
  for (auto& f : found) {
    if (!pairs.empty() && pairs.back().key == f.key) {
      auto& d = pairs.back().data;
      d.points.insert(d.points.end(), f.data.points.begin(), f.data.points.end());
      d.impulse += f.data.impulse;
    } else {
      pairs.push_back(std::move(f));
    }
  }
  return pairs;
}

ContactPair MakePair(const Found& f) {
  ContactPair p;
  p.a = f.a->collider;
  p.b = f.b->collider;
  p.bodyObjectA = f.a->body ? &f.a->body->rb->object() : nullptr;
  p.bodyObjectB = f.b->body ? &f.b->body->rb->object() : nullptr;
  p.trigger = f.trigger;
  return p;
}

// The pairs touching now against those held since the last step: enters, stays and exits, in
// key order; the touching pairs are held from now on.
void DiffWithHeld(PhysicsScene& s, std::vector<Found>& pairs) {
  std::vector<ContactEvent>& events = s.recorded;
  std::vector<std::pair<ContactKey, ContactPair>> next;
  auto old = s.contacts.begin();
  size_t k = 0;
  while (old != s.contacts.end() || k < pairs.size()) {
    bool takeOld = old != s.contacts.end() && (k == pairs.size() || old->first < pairs[k].key);
    bool takeNew = k < pairs.size() && (old == s.contacts.end() || pairs[k].key < old->first);
    if (takeOld) {
      if (old->second.entered) events.push_back({ContactEvent::Phase::Exit, old->first, old->second, {}});
      ++old;
    } else if (takeNew) {
      ContactPair p = MakePair(pairs[k]);
      events.push_back({ContactEvent::Phase::Enter, pairs[k].key, p, std::move(pairs[k].data)});
      next.emplace_back(pairs[k].key, p);
      ++k;
    } else {
      ContactPair p = old->second;
      if (p.trigger != pairs[k].trigger) {
        if (p.entered) events.push_back({ContactEvent::Phase::Exit, old->first, p, {}});
        p = MakePair(pairs[k]);
        events.push_back({ContactEvent::Phase::Enter, pairs[k].key, p, std::move(pairs[k].data)});
      } else {
        events.push_back({ContactEvent::Phase::Stay, pairs[k].key, p, std::move(pairs[k].data)});
      }
      next.emplace_back(pairs[k].key, p);
      ++old;
      ++k;
    }
  }
  s.contacts = std::move(next);
}

}  // namespace

void PhysicsScene::RecordContacts() {
  std::vector<Found> pairs = MergePairs(GatherTouching(*this));
  DiffWithHeld(*this, pairs);
}

void PhysicsScene::DeliverContacts() {
  if (delivering) return;
  delivering = true;
  std::vector<ContactEvent> batch = std::move(recorded);
  recorded.clear();
  DeliverExits();  // colliders that went away since the last delivery
  for (auto& e : batch) {
    if (e.phase != ContactEvent::Phase::Exit) {
      ContactPair* live = FindContact(e.key);
      if (!live || live->trigger != e.pair.trigger) continue;  // ended meanwhile
      Collider* a = e.pair.a.get();
      Collider* b = e.pair.b.get();
      if (!a || !b) continue;
      if (!Usable(a) || !Usable(b)) {
        EndContactsOf(Usable(a) ? *b : *a);
        DeliverExits();
        continue;
      }
      if (e.phase == ContactEvent::Phase::Enter) live->entered = true;
    }
    Deliver(e);
    DeliverExits();
  }
  behaviourCache.clear();
  delivering = false;
}

ContactPair* PhysicsScene::FindContact(const ContactKey& key) {
  auto it = std::lower_bound(contacts.begin(), contacts.end(), key,
                             [](auto& c, const ContactKey& k) { return c.first < k; });
  return it != contacts.end() && it->first == key ? &it->second : nullptr;
}

void PhysicsScene::EndContactsOf(Collider& c) {
  unsigned long long seq = c.sequence();
  auto ends = [seq](auto& entry) { return entry.first.a == seq || entry.first.b == seq; };
  for (auto& entry : contacts)
    if (ends(entry) && entry.second.entered)
      exits.push_back({ContactEvent::Phase::Exit, entry.first, entry.second, {}});
  contacts.erase(std::remove_if(contacts.begin(), contacts.end(), ends), contacts.end());
}

// Exits are sent in the order they were queued; an exit's hooks may queue more.
void PhysicsScene::DeliverExits() {
  for (size_t i = 0; i < exits.size(); ++i) {
    ContactEvent e = std::move(exits[i]);
    Deliver(e);
  }
  exits.clear();
}

namespace {

void Call(Behaviour& b, ContactEvent::Phase phase, bool trigger, Collider& other, const Collision& col) {
  switch (phase) {
    case ContactEvent::Phase::Enter:
      if (trigger)
        b.OnTriggerEnter(other);
      else
        b.OnCollisionEnter(col);
      break;
    case ContactEvent::Phase::Stay:
      if (trigger)
        b.OnTriggerStay(other);
      else
        b.OnCollisionStay(col);
      break;
    case ContactEvent::Phase::Exit:
      if (trigger)
        b.OnTriggerExit(other);
      else
        b.OnCollisionExit(col);
      break;
  }
}

}  // namespace

const std::vector<Ref<Behaviour>>& PhysicsScene::BehavioursOf(const Object& o) {
  Handle h = o.handle();
  auto [it, added] =
      behaviourCache.try_emplace((static_cast<unsigned long long>(h.slot) << 32) | h.generation);
  if (added)
    for (auto& c : o.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) it->second.emplace_back(b);
  return it->second;
}

void PhysicsScene::SendTo(const ContactEvent& e, Collider& self, Collider& other, Object* bodyObject,
                          bool flip) {
  Object* targets[2] = {&self.object(), bodyObject && bodyObject != &self.object() ? bodyObject : nullptr};
  Collision col;
  if (!e.pair.trigger) {
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.contacts.reserve(e.data.points.size());
    for (auto p : e.data.points) {
      if (flip) p.normal = -p.normal;
      p.thisCollider = &self;
      p.otherCollider = &other;
      col.contacts.push_back(p);
    }
    col.impulse = flip ? -e.data.impulse : e.data.impulse;
    Rigidbody* mine = self.attachedRigidbody();
    col.relativeVelocity = (col.rigidbody ? col.rigidbody->velocity() : Vec3{0, 0, 0}) -
                           (mine ? mine->velocity() : Vec3{0, 0, 0});
  }
  Ref<Collider> otherRef(&other);
  for (Object* target : targets) {
    if (!target || !target->activeInHierarchy() || target->destroying()) continue;
    // A copy: the cache may grow (and move) while hooks run.
    std::vector<Ref<Behaviour>> list = BehavioursOf(*target);
    for (auto& ref : list) {
      Behaviour* b = ref.get();
      if (!b || b->destroying() || !target->activeInHierarchy() || target->destroying() || !otherRef)
        continue;
      Call(*b, e.phase, e.pair.trigger, other, col);
    }
  }
}

void PhysicsScene::Deliver(const ContactEvent& e) {
  Collider* a = e.pair.a.get();
  Collider* b = e.pair.b.get();
  if (!a || !b) return;
  SendTo(e, *a, *b, e.pair.bodyObjectA.get(), false);
  a = e.pair.a.get();
  b = e.pair.b.get();
  if (!a || !b) return;
  SendTo(e, *b, *a, e.pair.bodyObjectB.get(), true);
}

}  // namespace ampere
