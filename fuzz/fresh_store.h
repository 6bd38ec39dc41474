#pragma once
// The player-info fuzzers' store: one in-memory store for the whole run, emptied before each
// input (with the log and the service's instances), so no input sees what another left.
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/player_info/ruvo_info_service.h"

inline ampere::PrefStore& FreshStore() {
  static ampere::PrefStore* store = [] {
    ampere::Log::SetQuiet(true);
    auto* s = new ampere::PrefStore(":memory:");
    ampere::PrefStore::SetCurrent(s);
    return s;
  }();
  ampere::Log::ClearHistory();
  store->DeleteAll();
  Korrin::ZelkPlugins::RuvoInfoService::ResetInstances();
  return *store;
}
