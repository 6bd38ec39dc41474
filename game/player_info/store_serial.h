#pragma once
// Which preference store is open now: records read from one store are never written into another.
#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

inline unsigned long long CurrentStoreSerial() {
  ampere::PrefStore* store = ampere::PrefStore::current();
  return store ? store->serial() : 0;
}

}  // namespace Korrin::ZelkPlugins
