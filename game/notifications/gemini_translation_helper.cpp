#include "game/notifications/gemini_translation_helper.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "game/notifications/api_key_mask.h"
#include "platform/engine.h"
#include "platform/http.h"

namespace Olvane::GameServices::LocalNotificationSystem {
namespace {

// Continues after the inserted text, so a replacement that contains the search string is not
// replaced again without end. The search string must not be empty, because an empty one matches at
// every position and the loop would not finish.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
    s.replace(p, from.size(), to);
}

bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Answers and errors can quote what was sent; keep the key, however short and however changed
// in case or split by invisible characters, out of every line.
std::string Scrub(const std::string& text, const std::string& apiKey) { return MaskApiKey(text, apiKey); }

// A key travels in a header: a control character would cut it short (NUL, so the scrub would
// miss the part sent) or add headers of its own (a line break).
bool UsableKey(const std::string& apiKey) {
  return std::none_of(apiKey.begin(), apiKey.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

std::string GeminiTranslationHelper::BuildPrompt(const std::string& text, const std::string& targetLanguage,
                                                 const std::string& userPrompt) {
  // A prompt of nothing but white space counts as none and selects the built-in wording. Otherwise
  // "Say {text} in {lang}" with "Hi" and "French" gives "Say Hi in French"; a prompt without the
  // placeholders is sent as written.
  if (Blank(userPrompt))
    return "Translate the " + text + " to following " + targetLanguage +
           ". Only give the translation as output. This is a mobile game notification text. Make the "
           "translation "
           "accordingly.";
  std::string prompt = userPrompt;
  ReplaceAll(prompt, "{text}", text);
  ReplaceAll(prompt, "{lang}", targetLanguage);
  return prompt;
}

std::string GeminiTranslationHelper::BuildRequestBody(const std::string& prompt) {
  return ToJson(GeminiRequest{{GeminiContent{{GeminiPart{prompt}}}}});
}

void GeminiTranslationHelper::SetApiBase(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  _apiBase = base.empty() ? DEFAULT_API_BASE : base;
}

const std::string& GeminiTranslationHelper::ApiBase() { return _apiBase; }

std::string GeminiTranslationHelper::RequestUrl() {
  std::string url = GEMINI_API_URL;
  ReplaceAll(url, "{0}", _apiBase);
  return url;
}

// Zero, negative and NaN values all fail the comparison and give 30 seconds.
void GeminiTranslationHelper::SetTimeoutSeconds(double seconds) {
  _timeoutSeconds = seconds > 0 ? seconds : 30;
}

ampere::Routine GeminiTranslationHelper::Translate(std::string apiKey, std::string text,
                                                   std::string targetLanguage, std::string userPrompt,
                                                   std::function<void(const std::string&)> onResult) {
  ampere::Log::Debug(ampere::Str("[Gemini] Translate called: apiKey set=", apiKey.empty() ? "False" : "True",
                                 ", text='", text, "', targetLanguage='", targetLanguage, "', userPrompt='",
                                 userPrompt, "'"));
  std::string body = BuildRequestBody(BuildPrompt(text, targetLanguage, userPrompt));

  std::string error;
  std::string responseBody;
  bool success = false;
  if (!UsableKey(apiKey)) {
    error = "the API key holds a control character; not sent";
  } else if (!ampere::Http::SafeForSecrets(RequestUrl())) {
    error = "refusing to send the API key over plain http to " + Scrub(_apiBase, apiKey);
  } else {
    auto request = ampere::Http::PostJson(RequestUrl(), {{"x-goog-api-key", apiKey}}, body, _timeoutSeconds);
    // A named awaiter: GCC 12 can destroy a temporary closure in a co_await operand twice.
    ampere::HttpRequest* pending = request.get();
    auto completion = ampere::WaitUntil([pending] { return pending->done(); });
    co_await completion;
    const ampere::HttpResponse& r = request->response();
    success = r.ok();
    responseBody = r.body;
    error = Scrub(r.error, apiKey);
  }  // the request is released here, whatever the outcome

  if (success) {
    ampere::Log::Debug("[Gemini] HTTP Success. Raw response: " + Scrub(responseBody, apiKey));
    std::string result = ExtractGeminiTranslation(responseBody, apiKey);
    if (onResult) onResult(result);
    co_return;
  }
  ampere::Log::Error("[Gemini] HTTP Error: " + error + ", Response: " + Scrub(responseBody, apiKey));
  if (onResult) onResult("[Error: " + error + "]");
}

std::string GeminiTranslationHelper::ExtractGeminiTranslation(const std::string& json) {
  return ExtractGeminiTranslation(json, "");
}

std::string GeminiTranslationHelper::ExtractGeminiTranslation(const std::string& json,
                                                              const std::string& apiKey) {
  GeminiResponse response;
  try {
    response = ParseGeminiResponse(json);
  } catch (const std::exception& e) {
    // A service that echoes the request may echo the key: the parser's message quotes the answer too.
    ampere::Log::Error(
        Scrub(std::string("[Gemini] JSON parse error: ") + e.what() + "\nRaw: " + json, apiKey));
    return "[Parse error]";
  }
  if (!response.candidates.empty()) {
    const Candidate& first = response.candidates.front();
    if (first.hasContent && !first.content.parts.empty()) return first.content.parts.front().text;
  }
  return "[Parse error: No translation found]";
}

}  // namespace Olvane::GameServices::LocalNotificationSystem
