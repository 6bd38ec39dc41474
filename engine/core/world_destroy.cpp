// Deferred destruction: objects and components asked to go during a frame go at its end.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/core/world_routines.h"

namespace ampere {

void World::Destroy(Object* object, float delaySeconds) {
  if (!object || object->world_ != this) return;
  if (delaySeconds > 0) {
    timedDestroys_.push_back({Ref<Object>(object), time_ + delaySeconds});
    return;
  }
  if (object->destroying_) return;
  std::vector<Object*> all;
  CollectSubtree(*object, all);
  for (auto* o : all) o->destroying_ = true;
  destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component == &component->object().transform()) return;
  if (component->destroying_) return;
  component->destroying_ = true;
  componentDestroyQueue_.push_back(component);
}

void World::FreeObject(Object& object) {
  for (auto& c : object.components_) c->OnFree();
  size_t i = object.poolIndex_;
  if (i < pool_.size() && pool_[i].get() == &object) {
    std::unique_ptr<Object> owned = std::move(pool_[i]);
    if (i + 1 != pool_.size()) {
      pool_[i] = std::move(pool_.back());
      pool_[i]->poolIndex_ = i;
    }
    pool_.pop_back();
    // `owned` frees the object here; its handles are released, so Refs read empty.
  }
}

void World::RunDestruction() {
  for (auto& t : timedDestroys_)
    if (t.object && t.at <= time_ + 1e-9) {
      Destroy(t.object.get(), 0);
      t.object.Reset();
    }
  timedDestroys_.erase(
      std::remove_if(timedDestroys_.begin(), timedDestroys_.end(), [](auto& t) { return !t.object; }),
      timedDestroys_.end());
  // Contacts of colliders that went away since the last delivery end now, and again below
  // before anything is freed, so survivors hear of an exit while both sides still exist.
  RunSystems(Phase::Contacts, delta_);

  for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
    std::vector<Ref<Component>> comps(componentDestroyQueue_.begin(), componentDestroyQueue_.end());
    componentDestroyQueue_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      std::vector<Behaviour*> unused;
      SetLive(*c, false, unused);
      RunSystems(Phase::Contacts, delta_);
      c = ref.get();
      if (!c) continue;
      auto* b = dynamic_cast<Behaviour*>(c);
      if (b && b->awoken_) b->OnDestroy();
      if (b) StopRoutines(*b);
      c = ref.get();
      if (!c) continue;
      c->OnFree();
      auto& list = c->object().components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }

    std::vector<Ref<Object>> objs(destroyQueue_.begin(), destroyQueue_.end());
    destroyQueue_.clear();
    for (auto& ref : objs) {
      Object* root = ref.get();
      if (!root) continue;
      std::vector<Object*> all;
      CollectSubtree(*root, all);
      std::vector<Behaviour*> unused;
      for (auto* o : all) {
        bool wasActive = o->activeInHierarchy_;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
          if (wasActive || c->live_) SetLive(*c, false, unused);
        }
      }
      RunSystems(Phase::Contacts, delta_);
      for (auto* o : all)
        for (auto& c : o->components_)
          if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->OnDestroy();
      for (auto* o : all) StopRoutinesOf(*o);
      if (!ref) continue;
      root->transform_.DetachFromParent();
      for (auto it = all.rbegin(); it != all.rend(); ++it) FreeObject(**it);
    }
  }
  // Routines whose owners went away are freed once they are not running.
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->running && !e->owner; }),
      routines_.end());
}

void World::UnloadScene(Scene& scene) {
  std::vector<Object*> roots = scene.roots_;
  for (auto* r : roots) Destroy(r, 0);
  RunDestruction();
  scene.roots_.clear();
}

}  // namespace ampere
