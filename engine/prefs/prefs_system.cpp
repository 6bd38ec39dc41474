/*
 * Ties one PrefStore to the life of a world; with no data directory the store stays null, and the
 * frame and quit hooks do nothing.
 */
#include "engine/prefs/prefs_system.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace ampere {

PrefsSystem::PrefsSystem(World& world) : System({Phase::EndOfFrame}) {
  if (world.dataDir().empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(world.dataDir(), ec);
  if (ec) Log::Error(Str("cannot create the data directory ", world.dataDir().string(), ": ", ec.message()));
  store_ = std::make_unique<PrefStore>(world.dataDir() / "prefs.db");
  // A world that is not current leaves the shared pointer alone; BecameCurrent sets it later.
  if (World::current() == &world) PrefStore::SetCurrent(store_.get());
}

PrefsSystem::~PrefsSystem() {
  if (!store_) return;
  store_->Save();
  // Cleared before the member frees the store, or the pointer would dangle; another world's store
  // stays.
  if (PrefStore::current() == store_.get()) PrefStore::SetCurrent(nullptr);
}

PrefStore* PrefsSystem::StoreOf(World& world) {
  auto* s = world.GetSystem<PrefsSystem>();
  return s ? s->store() : nullptr;
}

void PrefsSystem::Run(Phase, float) {
  if (store_) store_->EndFrame();
}

void PrefsSystem::OnNotice(Notice notice, bool) {
  if (notice == Notice::Quit && store_) store_->Save();
}

AMPERE_SYSTEM(PrefsSystem);

}  // namespace ampere
