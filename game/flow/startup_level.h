#pragma once
// Opening the level the stored progress names, at start-up: from the menu, or from the boot
// scene when the menu cannot be opened. A level that fails to open is skipped for the next one;
// when no level can be opened the run ends with an error instead of waiting for ever.
#include <memory>

#include "platform/engine.h"

namespace ampere::game {

class StartupLevel {
 public:
  // The build index to open for the stored "level": a level scene whenever one can be opened.
  static int Pick();
  void Open();
  // Call every frame after Open: goes on to another level when the load failed.
  void Poll();
  bool opening() const { return load_ != nullptr; }

 private:
  std::shared_ptr<AsyncOperation> load_;
};

}  // namespace ampere::game
