#pragma once
// Translates one notification text through Google's Gemini content-generation API; used by the
// authors' translation tool, never by the game at run time. The caller supplies the API key.
#include <functional>
#include <string>

#include "game/notifications/gemini_records.h"
#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

class GeminiTranslationHelper {
 public:
  // {0} is the API base ("https://host"). The key travels in the x-goog-api-key header, not in
  // the address, so it never shows in logs, proxies or error texts.
  static constexpr const char* GEMINI_API_URL = "{0}/v1beta/models/gemini-2.0-flash:generateContent";
  static constexpr const char* DEFAULT_API_BASE = "https://generativelanguage.googleapis.com";

  // A timed routine for the caller to run; calls onResult (if set) exactly once.
  static ampere::Routine Translate(std::string apiKey, std::string text, std::string targetLanguage,
                                   std::string userPrompt, std::function<void(const std::string&)> onResult);
  static std::string ExtractGeminiTranslation(const std::string& json);

  static std::string BuildPrompt(const std::string& text, const std::string& targetLanguage,
                                 const std::string& userPrompt);
  static std::string BuildRequestBody(const std::string& prompt);
  // The API base (scheme and host, optionally a port); tests point it at a local server.
  static void SetApiBase(std::string base);
  static const std::string& ApiBase();
  static std::string RequestUrl();
  static void SetTimeoutSeconds(double seconds);

 private:
  static inline std::string _apiBase = DEFAULT_API_BASE;
  static inline double _timeoutSeconds = 30;
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
