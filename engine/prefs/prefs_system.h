#pragma once
// The preference store as a world's system: it opens the store in the world's data directory,
// makes it the one Prefs reaches while the world is current, commits each frame's writes last
// of all at EndOfFrame, and saves at quit and when the world goes.
#include <memory>

#include "engine/core/system.h"
#include "engine/prefs/prefs.h"

namespace ampere {

class PrefsSystem final : public System {
 public:
  explicit PrefsSystem(World& world);
  ~PrefsSystem() override;
  // The world's store; null when the world has no data directory.
  static PrefStore* StoreOf(World& world);
  PrefStore* store() const { return store_.get(); }

  void Run(Phase, float) override;
  void OnNotice(Notice notice, bool) override;
  void BecameCurrent() override { PrefStore::SetCurrent(store_.get()); }

 private:
  std::unique_ptr<PrefStore> store_;
};

}  // namespace ampere
