#pragma once
// The world's records of running routines and pending delayed calls (inside engine/core only).
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace ampere {

struct RoutineEntry {
  Ref<Behaviour> owner;
  Routine routine;
  RoutineState state;
  std::shared_ptr<bool> finished = std::make_shared<bool>(false);
  unsigned long long id = 0;
  bool stopped = false;
  bool running = false;
};

struct DelayedCall {
  Ref<Behaviour> owner;
  std::string operation;
  OpArg arg;
  double due = 0;
  double repeat = -1;
  unsigned long long sequence = 0;
  bool cancelled = false;
};

}  // namespace ampere
