// Scene files as an author (or a broken disk) may leave them.
#include "fuzz/engine/scene_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ampere::fuzz::SceneInput(data, size);
  return 0;
}
