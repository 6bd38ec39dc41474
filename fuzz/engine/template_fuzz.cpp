// Template files: read as a template asset, then placed in a scene as a scene file places one.
#include "fuzz/engine/scene_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ampere::fuzz::TemplateInput(data, size);
  return 0;
}
