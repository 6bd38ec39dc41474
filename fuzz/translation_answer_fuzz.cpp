// Answers of the translation service: whatever comes back is a translation or an error text.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "game/notifications/gemini_records.h"

using namespace Olvane::GameServices::LocalNotificationSystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ampere::Log::SetQuiet(true);
  try {
    GeminiResponse r = ParseGeminiResponse(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& c : r.candidates)
      for (const auto& p : c.content.parts) (void)p.text.size();
  } catch (const std::runtime_error&) {
    // a refused answer: the helper turns it into "[Parse error]"
  }
  ampere::Log::ClearHistory();
  return 0;
}
