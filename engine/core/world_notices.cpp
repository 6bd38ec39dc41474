// Application notices (focus, pause, quit): every live behaviour hears of them, then the systems.
#include "engine/core/world.h"

namespace ampere {

// Collects first and calls after, because a hook may grow the pool or free objects. Behaviours
// created by a hook do not hear this notice, destroyed ones are skipped, and one disabled
// meanwhile still hears it.
template <class F>
static void ForEachBehaviour(const std::vector<std::unique_ptr<Object>>& pool, F f) {
  std::vector<Ref<Behaviour>> all;
  for (auto& o : pool)
    if (o->activeInHierarchy() && !o->destroying())
      for (auto& c : o->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) all.emplace_back(b);
  for (auto& r : all)
    if (r) f(*r.get());
}

void World::Notify(Notice notice, bool value) {
  for (auto& s : systems_) s->OnNotice(notice, value);
}

void World::NotifyFocus(bool focused) {
  // While this lasts, a scene swap asked for by a hook is refused.
  Running running(*this, "an application notice");
  ForEachBehaviour(pool_, [&](Behaviour& b) { b.OnApplicationFocus(focused); });
  Notify(Notice::Focus, focused);
}
void World::NotifyPause(bool paused) {
  Running running(*this, "an application notice");
  ForEachBehaviour(pool_, [&](Behaviour& b) { b.OnApplicationPause(paused); });
  Notify(Notice::Pause, paused);
}
// Only tells of the quit; quitRequested_ is not set here.
void World::NotifyQuit() {
  Running running(*this, "an application notice");
  ForEachBehaviour(pool_, [&](Behaviour& b) { b.OnApplicationQuit(); });
  Notify(Notice::Quit, true);
}

}  // namespace ampere
