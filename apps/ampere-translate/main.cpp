// ampere-translate DOCUMENT LANGUAGE [--out FILE] [--prompt TEXT] [--api-base URL]
//                  [--timeout SECONDS] [--verbose]
// Translates every English notification text that lacks LANGUAGE (the engine's English
// language name, e.g. "Spanish") through Gemini and writes the document back, or to --out.
// The API key comes from GEMINI_API_KEY and is never printed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/ampere-translate/localization_document.h"
#include "apps/ampere-translate/translation_run.h"
#include "engine/core/log.h"
#include "game/notifications/gemini_translation_helper.h"

namespace {

// Returns exit code 2, so a caller can print the problem and leave main in one statement.
int Usage(const char* problem) {
  std::fprintf(stderr,
               "ampere-translate: %s\n"
               "usage: ampere-translate DOCUMENT LANGUAGE [--out FILE] [--prompt TEXT] [--api-base URL]\n"
               "                        [--timeout SECONDS] [--verbose]\n"
               "The API key is read from GEMINI_API_KEY. --prompt may use {text} and {lang}.\n",
               problem);
  return 2;
}

}  // namespace

// The command line is checked before the document is read, and both before a request is made.
// Missing gives the work list, RunTranslations blocks until each text has an outcome, and the
// successes are added in memory before a single Write. The exit code is 0 when no text was left
// untranslated, 1 when the write or some translation failed, and 2 for bad usage or an unusable
// document.
int main(int argc, char** argv) {
  using namespace ampere_translate;
  using Olvane::GameServices::LocalNotificationSystem::GeminiTranslationHelper;

  std::vector<std::string> positional;
  std::string out, prompt;
  double timeout = 30;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" || a == "--prompt" || a == "--api-base" || a == "--timeout") {
      // Takes the next word as it stands, so a prompt may itself begin with dashes.
      const char* v = i + 1 < argc ? argv[++i] : nullptr;
      if (!v) return Usage((a + " needs a value").c_str());
      if (a == "--out")
        out = v;
      else if (a == "--prompt")
        prompt = v;
      else if (a == "--api-base")
        GeminiTranslationHelper::SetApiBase(v);
      else {
        char* end = nullptr;
        timeout = std::strtod(v, &end);
        // end == v means no number was found, and a character left at end means trailing text, as
        // in 30s.
        if (end == v || *end || timeout <= 0) return Usage("--timeout needs a positive number of seconds");
      }
    } else if (a == "--verbose") {
      verbose = true;
    } else if (a == "--help" || a == "-h") {
      return Usage("translates notification texts");
    } else if (a.starts_with("--")) {
      return Usage(("unknown option " + a).c_str());
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return Usage("expected a document and a language");
  const std::string document = positional[0], language = positional[1];
  // Every English key would count as already having the language, so Missing could find no work.
  if (language == "English") return Usage("English is the source language");

  const char* key = std::getenv("GEMINI_API_KEY");
  if (!key || !*key) return Usage("GEMINI_API_KEY is not set");

  ampere::Log::SetSinkLevel(verbose ? ampere::LogLevel::Debug : ampere::LogLevel::Warning);

  std::string error;
  auto doc = LocalizationDocument::Read(document, error);
  if (!doc) {
    std::fprintf(stderr, "ampere-translate: %s\n", error.c_str());
    return 2;
  }
  auto missing = doc->Missing(language);
  if (missing.empty()) {
    std::printf("Every English text already has %s.\n", language.c_str());
    return 0;
  }
  std::printf("Translating %zu text(s) to %s...\n", missing.size(), language.c_str());
  auto outcomes = RunTranslations(missing, language, key, prompt, timeout,
                                  [](size_t done, size_t total, const TranslationOutcome& o) {
                                    std::printf("[%zu/%zu] %s: %s%s\n", done, total, o.key.c_str(),
                                                o.ok ? "" : "FAILED ", o.text.c_str());
                                    // Shows progress at once even when stdout is a pipe and would
                                    // be buffered.
                                    std::fflush(stdout);
                                  });
  // Points into outcomes, which must not change until the list below is printed.
  std::vector<const TranslationOutcome*> failed;
  size_t added = 0;
  for (auto& o : outcomes) {
    // For a failed outcome, text holds the error message, so it must not reach Add.
    if (o.ok) {
      doc->Add(o.key, language, o.text);
      ++added;
    } else {
      failed.push_back(&o);
    }
  }
  const std::string target = out.empty() ? document : out;
  // A run without successes leaves the document alone unless --out is given; then the target is
  // still written, with 0 new texts.
  if (added > 0 || !out.empty()) {
    if (!doc->Write(target, error)) {
      std::fprintf(stderr, "ampere-translate: %s\n", error.c_str());
      return 1;
    }
    std::printf("Wrote %zu new %s text(s) to %s.\n", added, language.c_str(), target.c_str());
  }
  // Failures give exit code 1 even though the successes are already saved. When the target is the
  // document itself, a second run finds the failed texts again through Missing.
  if (!failed.empty()) {
    std::printf("%zu text(s) not translated (left untouched):\n", failed.size());
    for (auto* o : failed) std::printf("  %s: %s\n", o->key.c_str(), o->text.c_str());
    return 1;
  }
  return 0;
}
