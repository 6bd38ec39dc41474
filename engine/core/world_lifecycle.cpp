// The world's lifecycle: objects and components going live and not live, wake-up, enable,
// start, and the ordered list of behaviours that get the per-frame steps.
#include <algorithm>

#include "engine/core/world.h"

namespace ampere {

// Behaviours are not symmetric here: going live only queues them in `woke`, which the caller must
// hand to WakeAndEnable, while going off runs OnDisable at once. Other components switch at once
// both ways, and only on a change.
void World::SetLive(Component& c, bool live, std::vector<Behaviour*>& woke) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (b) {
    if (live) {
      woke.push_back(b);
    } else if (b->live_) {
      b->live_ = false;
      RemoveFromUpdateList(*b);
      b->OnDisable();
    }
    return;
  }
  if (c.live_ == live) return;
  c.live_ = live;
  if (live)
    c.OnLive();
  else
    c.OnNotLive();
}

// Works out the active flags from the top down: a child reads its parent's flag, so the parent
// must be done first. Awake and OnEnable wait until the caller has the full list.
void World::RefreshLive(Object& o, std::vector<Behaviour*>& woke) {
  bool parentActive = !o.transform_.parent_ || o.transform_.parent_->object().activeInHierarchy_;
  bool active = o.activeSelf_ && parentActive && o.world_ == this;
  bool changed = active != o.activeInHierarchy_;
  o.activeInHierarchy_ = active;
  if (!active && changed) StopRoutinesOf(o);
  for (auto& c : o.components_) {
    bool live = active && c->enabled_ && !c->destroying_;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      // Wake-up needs only an active object; enabling also needs the behaviour's own switch.
      if (active && !c->destroying_ && (!b->awoken_ || (live && !b->live_))) woke.push_back(b);
      if (!live && b->live_) SetLive(*b, false, woke);
    } else {
      SetLive(*c, live, woke);
    }
  }
  for (auto* child : o.transform_.children_) RefreshLive(child->object(), woke);
}

void World::WakeAndEnable(std::vector<Behaviour*>& woke) {
  if (woke.empty()) return;  // most spawned objects carry no behaviour
  Running running(*this, "a behaviour's Awake or OnEnable");
  // Lower execution order wakes first, so -10 runs before 0; ties go by sequence_.
  std::stable_sort(woke.begin(), woke.end(), [](Behaviour* a, Behaviour* b) {
    if (a->type().executionOrder != b->type().executionOrder)
      return a->type().executionOrder < b->type().executionOrder;
    return a->sequence_ < b->sequence_;
  });
  // A behaviour queued twice has equal keys, so the sort puts its copies side by side for unique
  // to drop.
  woke.erase(std::unique(woke.begin(), woke.end()), woke.end());
  // A hook may destroy behaviours later in the list; a Ref then reads empty where a plain pointer
  // would dangle.
  std::vector<Ref<Behaviour>> refs(woke.begin(), woke.end());
  for (auto& ref : refs) {
    Behaviour* b = ref.get();
    if (!b || b->destroying_ || !b->object().activeInHierarchy_) continue;
    if (!b->awoken_) {
      b->awoken_ = true;
      b->Awake();
    }
    // Awake may have destroyed, disabled or already enabled this one, so everything is checked
    // anew.
    b = ref.get();
    if (!b || !b->enabled_ || b->destroying_ || !b->object().activeInHierarchy_ || b->live_) continue;
    b->live_ = true;
    b->OnEnable();
    if (!b->live_) continue;  // disabled itself
    AddToUpdateList(*b);
    // startQueued_ keeps a behaviour that is toggled before its first Start from entering the
    // queue twice.
    if (!b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      startQueue_.push_back(b);
    }
  }
}

void World::OnActiveChanged(Object& object) {
  std::vector<Behaviour*> woke;
  RefreshLive(object, woke);
  WakeAndEnable(woke);
}

void World::OnComponentAdded(Component& c) {
  c.sequence_ = nextSequence_++;
  if (!c.object().activeInHierarchy_) return;
  std::vector<Behaviour*> woke;
  SetLive(c, c.enabled_, woke);
  WakeAndEnable(woke);
}

void World::OnEnabledChanged(Component& c) {
  if (!c.object().activeInHierarchy_ || c.destroying_) return;
  std::vector<Behaviour*> woke;
  SetLive(c, c.enabled_, woke);
  WakeAndEnable(woke);
}

void World::AddToUpdateList(Behaviour& b) {
  if (b.inUpdateList_) return;
  b.inUpdateList_ = true;
  // Inserting now would shift the entries ForEachLive is stepping through; it adds the waiting
  // ones when done.
  if (iterating_) {
    pendingAdds_.push_back(&b);
    return;
  }
  UpdateEntry e{b.type().executionOrder, b.sequence_, &b};
  // Order first, then sequence: with (0, 3) and (0, 9) listed, (0, 5) goes between them.
  auto it = std::upper_bound(updateList_.begin(), updateList_.end(), e,
                             [](const UpdateEntry& a, const UpdateEntry& x) {
                               return a.order != x.order ? a.order < x.order : a.sequence < x.sequence;
                             });
  updateList_.insert(it, e);
}

void World::RemoveFromUpdateList(Behaviour& b) {
  if (!b.inUpdateList_) return;
  b.inUpdateList_ = false;
  // A behaviour added during the current walk has no entry yet and only leaves the waiting list.
  auto pit = std::find(pendingAdds_.begin(), pendingAdds_.end(), &b);
  if (pit != pendingAdds_.end()) {
    pendingAdds_.erase(pit);
    return;
  }
  UpdateEntry key{b.type().executionOrder, b.sequence_, nullptr};
  auto it = std::lower_bound(updateList_.begin(), updateList_.end(), key,
                             [](const UpdateEntry& a, const UpdateEntry& x) {
                               return a.order != x.order ? a.order < x.order : a.sequence < x.sequence;
                             });
  if (it != updateList_.end() && it->behaviour == &b) {
    it->behaviour = nullptr;
    updateListDirty_ = true;
  }
}

void World::RunStarts() {
  while (!startQueue_.empty()) {
    // A Start may enable further behaviours; they land in the emptied queue and form the next
    // batch of this same call.
    std::vector<Ref<Behaviour>> batch(startQueue_.begin(), startQueue_.end());
    startQueue_.clear();
    for (auto& ref : batch) {
      Behaviour* b = ref.get();
      if (!b) continue;
      // Cleared even when Start is skipped, so a behaviour disabled before its Start can be queued
      // again on its next enable.
      b->startQueued_ = false;
      if (b->started_ || !b->live_ || b->destroying_ || b->object().destroying_) continue;
      b->started_ = true;
      b->Start();
    }
  }
}

void World::ForEachLive(void (Behaviour::*hook)(), HookBit bit) {
  iterating_ = true;
  // Entries neither move nor go while iterating (adds wait, removals only clear the pointer),
  // and the flag is read without touching the behaviour, which its hook may have destroyed.
  for (size_t i = 0; i < updateList_.size(); ++i) {
    UpdateEntry& e = updateList_[i];
    // The bits add up: a type leaving Update (2) and LateUpdate (4) empty ends at 6, and 6 & 1 is
    // 0, so FixedUpdate is still called.
    if (e.notOverridden & bit) continue;
    Behaviour* b = e.behaviour;
    if (!b || !b->started_ || !b->live_ || b->destroying_ || b->object().destroying_) continue;
    Behaviour::hookNotOverridden_ = false;
    (b->*hook)();
    if (Behaviour::hookNotOverridden_) e.notOverridden |= bit;
  }
  iterating_ = false;
  if (!pendingAdds_.empty()) {
    auto adds = std::move(pendingAdds_);
    pendingAdds_.clear();
    for (auto* b : adds) {
      // AddToUpdateList returns early while this flag is set, so it is cleared first; iterating_
      // is already false, so the insert happens now.
      b->inUpdateList_ = false;
      AddToUpdateList(*b);
    }
  }
}

}  // namespace ampere
