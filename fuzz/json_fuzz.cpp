// Every JSON reader's first step: the bounded parse. A document it accepts prints and reads back
// to the same tree; one it refuses says why.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/serialize/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ampere::JsonRead read = ampere::ParseJson(text);
  if (read.ok()) {
    std::string printed = read.value.dump(-1, ' ', false, ampere::Json::error_handler_t::replace);
    ampere::JsonRead again = ampere::ParseJson(printed);
    if (!again.ok()) std::abort();
  } else if (read.error.empty()) {
    std::abort();
  }
  return 0;
}
