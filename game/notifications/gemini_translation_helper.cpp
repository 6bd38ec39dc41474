/*
 * Builds a translation prompt, posts it to the Gemini API and hands the caller one string.
 * Translate drives the steps: prompt, JSON body, a check of the API base, the request, then
 * extraction of the text from the answer. Failures travel through the same callback as bracketed
 * texts such as "[Error: ...]", so a caller has to look at the string to tell them from a
 * translation. The API base and the timeout are static, shared by all calls, and should be set
 * before Translate runs.
 */
#include "game/notifications/gemini_translation_helper.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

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

// Plain http only to this machine: the key must not cross a network unencrypted.
bool SafeBase(const std::string& base) {
  if (base.starts_with("https://")) return true;
  for (const char* local : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    std::string l = local;
    if (base.starts_with(l) && (base.size() == l.size() || base[l.size()] == ':' || base[l.size()] == '/'))
      return true;
  }
  return false;
}

// Answers and errors can quote what was sent; keep the key out of every line.
std::string Scrub(std::string text, const std::string& apiKey) {
  // The length test also keeps an empty key away from ReplaceAll, which needs a non-empty search
  // string.
  if (apiKey.size() >= 8) ReplaceAll(text, apiKey, "***");  // shorter ones are no real key
  return text;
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

// The strings and the callback are taken by value so that they live in the coroutine's frame;
// references could dangle once the caller moves on while the request is pending.
ampere::Routine GeminiTranslationHelper::Translate(std::string apiKey, std::string text,
                                                   std::string targetLanguage, std::string userPrompt,
                                                   std::function<void(const std::string&)> onResult) {
  ampere::Log::Debug(ampere::Str("[Gemini] Translate called: apiKey set=", apiKey.empty() ? "False" : "True",
                                 ", text='", text, "', targetLanguage='", targetLanguage, "', userPrompt='",
                                 userPrompt, "'"));
  std::string body = BuildRequestBody(BuildPrompt(text, targetLanguage, userPrompt));

  // Declared outside the branch because the outcome is copied here before the request is released.
  // A refused base leaves success false and the body empty, and so joins the ordinary error path
  // below.
  std::string error;
  std::string responseBody;
  bool success = false;
  if (!SafeBase(_apiBase)) {
    error = "refusing to send the API key over plain http to " + _apiBase;
  } else {
    auto request = ampere::Http::PostJson(RequestUrl(), {{"x-goog-api-key", apiKey}}, body, _timeoutSeconds);
    // A named awaiter: GCC 12 can destroy a temporary closure in a co_await operand twice.
    ampere::HttpRequest* pending = request.get();
    // The lambda holds a raw pointer, which stays valid because request lives in this same block
    // across the wait.
    auto completion = ampere::WaitUntil([pending] { return pending->done(); });
    co_await completion;
    const ampere::HttpResponse& r = request->response();
    success = r.ok();
    responseBody = r.body;
    error = r.error;
  }  // the request is released here, whatever the outcome

  if (success) {
    ampere::Log::Debug("[Gemini] HTTP Success. Raw response: " + Scrub(responseBody, apiKey));
    // HTTP success does not guarantee a translation: an answer that cannot be read still reaches
    // onResult, as a "[Parse error...]" text.
    std::string result = ExtractGeminiTranslation(responseBody);
    if (onResult) onResult(result);
    co_return;
  }
  error = Scrub(error, apiKey);
  ampere::Log::Error("[Gemini] HTTP Error: " + error + ", Response: " + Scrub(responseBody, apiKey));
  if (onResult) onResult("[Error: " + error + "]");
}

// Only the first part of the first candidate is used; further candidates or parts are ignored. An
// empty text in that part is returned as an empty string, not as an error.
std::string GeminiTranslationHelper::ExtractGeminiTranslation(const std::string& json) {
  GeminiResponse response;
  try {
    response = ParseGeminiResponse(json);
  } catch (const std::exception& e) {
    ampere::Log::Error(std::string("[Gemini] JSON parse error: ") + e.what() + "\nRaw: " + json);
    return "[Parse error]";
  }
  if (!response.candidates.empty()) {
    const Candidate& first = response.candidates.front();
    if (first.hasContent && !first.content.parts.empty()) return first.content.parts.front().text;
  }
  return "[Parse error: No translation found]";
}

}  // namespace Olvane::GameServices::LocalNotificationSystem
