#include "apps/ampere-translate/translation_run.h"

#include <chrono>
#include <thread>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "game/notifications/api_key_mask.h"
#include "game/notifications/gemini_translation_helper.h"

namespace ampere_translate {
namespace {

using Olvane::GameServices::LocalNotificationSystem::GeminiTranslationHelper;
using Olvane::GameServices::LocalNotificationSystem::HoldsApiKey;

struct TranslationRunner : ampere::Behaviour {};

bool Failed(const std::string& result) {
  return result.empty() || result.starts_with("[Error: ") || result.starts_with("[Parse error");
}

std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

ampere::Routine TranslateAll(std::vector<MissingText> texts, std::string language, std::string apiKey,
                             std::string userPrompt, Progress progress,
                             std::vector<TranslationOutcome>* out) {
  for (size_t i = 0; i < texts.size(); ++i) {
    std::string result;
    // Named, not a temporary in the co_await operand (GCC 12 may destroy those twice).
    auto one = GeminiTranslationHelper::Translate(apiKey, texts[i].english, language, userPrompt,
                                                  [&result](const std::string& r) { result = r; });
    co_await one;
    TranslationOutcome o{texts[i].key, Trimmed(result), !Failed(Trimmed(result))};
    if (!o.ok) o.text = result.empty() ? "[Error: empty translation]" : result;
    // A service that echoes its request could hand the key back as the "translation": it must
    // never reach the document (or the terminal).
    if (HoldsApiKey(result, apiKey)) {
      o.ok = false;
      o.text = "[Error: the answer contains the API key; refused]";
    }
    out->push_back(o);
    if (progress) progress(i + 1, texts.size(), o);
  }
}

}  // namespace

std::vector<TranslationOutcome> RunTranslations(const std::vector<MissingText>& texts,
                                                const std::string& language, const std::string& apiKey,
                                                const std::string& userPrompt, double timeoutSeconds,
                                                const Progress& progress) {
  std::vector<TranslationOutcome> outcomes;
  GeminiTranslationHelper::SetTimeoutSeconds(timeoutSeconds);
  ampere::World world;
  auto* runner = world.CreateObject("TranslationRunner")->AddComponent<TranslationRunner>();
  auto handle = runner->StartRoutine(TranslateAll(texts, language, apiKey, userPrompt, progress, &outcomes));
  // Requests run in real time; frames are paced so the wait does not spin. Each request ends
  // by its own time-out, so this loop ends too.
  while (!handle.finished()) {
    world.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return outcomes;
}

}  // namespace ampere_translate
