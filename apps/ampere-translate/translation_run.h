#pragma once
// Translates a list of texts one after another through GeminiTranslationHelper, inside a
// headless engine world that runs the helper's routine.
#include <functional>
#include <string>
#include <vector>

#include "apps/ampere-translate/localization_document.h"

namespace ampere_translate {

struct TranslationOutcome {
  std::string key;
  std::string text;  // the translation, or the helper's error text
  bool ok = false;
};

using Progress = std::function<void(size_t done, size_t total, const TranslationOutcome&)>;

std::vector<TranslationOutcome> RunTranslations(const std::vector<MissingText>& texts,
                                                const std::string& language, const std::string& apiKey,
                                                const std::string& userPrompt, double timeoutSeconds,
                                                const Progress& progress);

}  // namespace ampere_translate
