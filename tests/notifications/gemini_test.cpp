/*
 * Checks how a text becomes a translation request and how the reply becomes a result string, first
 * on the pure helpers, then over real HTTP. In the network tests a LoopbackServer thread plays the
 * remote end with a canned reply, the helper's base address points at it, and the test reads back
 * both the result and the raw request. Failures arrive as bracketed strings through the same
 * callback as a translation. The base address and time-out outlive a test, so tests that change
 * them set them again at their end. The later tests follow where the API key may travel and
 * appear.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "apps/ampere-translate/translation_run.h"
#include "engine/serialize/json.h"
#include "game/notifications/api_key_mask.h"
#include "game/notifications/gemini_translation_helper.h"
#include "platform/http.h"
#include "tests/notifications/loopback_server.h"
#include "tests/support/test_world.h"

namespace notifications_test {
namespace {

using ampere::Json;
using Olvane::GameServices::LocalNotificationSystem::GeminiTranslationHelper;
using Olvane::GameServices::LocalNotificationSystem::HoldsApiKey;
using Olvane::GameServices::LocalNotificationSystem::MaskApiKey;

// A prompt of nothing but whitespace counts as no prompt and falls back to the built-in wording.
// Otherwise {text} is filled in first and {lang} second, which the last check relies on: "{text}"
// becomes "{lang}", and that becomes "French".
TEST(Gemini, PromptBuilding) {
  struct Case {
    const char* userPrompt;
    const char* expected;
  } cases[] = {
      {"Say {text} in {lang}", "Say Play now in German"},
      {"{text}|{text} ({lang})", "Play now|Play now (German)"},
      {"",
       "Translate the Play now to following German. Only give the translation as output. This is a mobile "
       "game notification text. Make the translation accordingly."},
      {" \t\n",
       "Translate the Play now to following German. Only give the translation as output. This is a mobile "
       "game notification text. Make the translation accordingly."},
  };
  for (auto& c : cases)
    EXPECT_EQ(GeminiTranslationHelper::BuildPrompt("Play now", "German", c.userPrompt), c.expected);
  // A text that itself holds "{lang}" is replaced too, as the prompt is built in that order.
  EXPECT_EQ(GeminiTranslationHelper::BuildPrompt("{lang}", "French", "{text}"), "French");
}

TEST(Gemini, RequestBodyIsCompactValidJson) {
  std::string prompt = "Say \"hi\"\nand \\ bye\t\x01 ünïcødé";
  std::string body = GeminiTranslationHelper::BuildRequestBody(prompt);
  EXPECT_EQ(body, R"({"contents":[{"parts":[{"text":"Say \"hi\"\nand \\ bye\t\u0001 ünïcødé"}]}]})");
  EXPECT_EQ(Json::parse(body)["contents"][0]["parts"][0]["text"], prompt);
}

// Two failures are told apart. A well-formed reply that merely lacks a candidate, content or part
// gives "No translation found"; text that is not JSON, or a known member of the wrong kind, gives
// the plain parse error. So a string in place of the candidates array, or a token count of 1e300
// that no integer type holds, fails the whole reply. Unknown members such as "extra" are ignored.
TEST(Gemini, ExtractingTheTranslation) {
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"candidates":[{"content":{"parts":[{"text":"Jetzt spielen"}],"role":"model"},"finishReason":"STOP",
          "avgLogprobs":-0.1}],"usageMetadata":{"promptTokenCount":30,"promptTokensDetails":[{"modality":"TEXT",
          "tokenCount":30}]},"modelVersion":"gemini-2.0-flash","responseId":"x","extra":1})",
       "Jetzt spielen"},
      {R"({"candidates":[]})", "[Parse error: No translation found]"},
      {R"({"promptFeedback":{"blockReason":"SAFETY"}})", "[Parse error: No translation found]"},
      {R"({"candidates":[{"finishReason":"SAFETY"}]})", "[Parse error: No translation found]"},
      {R"({"candidates":[{"content":{"parts":[]}}]})", "[Parse error: No translation found]"},
      {"not json", "[Parse error]"},
      {"", "[Parse error]"},
      {R"({"candidates":"none"})", "[Parse error]"},
      {R"({"usageMetadata":{"totalTokenCount":1e300}})", "[Parse error]"},
  };
  for (auto& c : cases)
    EXPECT_EQ(GeminiTranslationHelper::ExtractGeminiTranslation(c.json), c.expected) << c.json;
}

// Adds nothing to Behaviour; it only gives the tests a component on which to start the routine.
struct Runner : ampere::Behaviour {};

// The request runs in real time, so frames are paced by the wall clock (at most 10 s).
bool StepUntilFinished(ampere::testing::TestWorld& world, const ampere::RoutineHandle& handle) {
  // The steady clock keeps the limit right even if the system time is changed during the wait.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!handle.finished() && std::chrono::steady_clock::now() < end) {
    world.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Asks the handle again instead of assuming a time-out, so a routine that finished in the last
  // frame before the limit still counts.
  return handle.finished();
}

// A real request over loopback, awaited by a routine in a headless world.
TEST(Gemini, RoundTripThroughALocalServer) {
  const std::string key = "k-5f2c";  // short keys are masked too
  struct Case {
    const char* what;
    LoopbackServer::Reply reply;
    const char* expected;
  } cases[] = {
      {"success",
       {200, R"({"candidates":[{"content":{"parts":[{"text":"Jetzt spielen"}]}}]})"},
       "Jetzt spielen"},
      {"HTTP error", {500, R"({"error":"boom"})"}, "[Error: HTTP 500]"},
      {"not JSON", {200, "<html>"}, "[Parse error]"},
      {"not JSON, echoing the key", {200, "you sent k-5f2c"}, "[Parse error]"},
      {"error echoing the key", {403, "bad key k-5f2c"}, "[Error: HTTP 403]"},
      {"no candidates", {200, R"({"candidates":[]})"}, "[Parse error: No translation found]"},
      {"time-out", {200, "", true}, nullptr},
  };
  // Each case needs its own server, because a LoopbackServer answers a single request and picks a
  // free port when built; the base address is therefore set anew each time.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackServer server(c.reply);
    ampere::testing::TestWorld world({.withStore = false});
    GeminiTranslationHelper::SetApiBase(server.base());
    // Short, so that the case whose server never answers ends after about half a second, well
    // inside the 10 s of StepUntilFinished.
    GeminiTranslationHelper::SetTimeoutSeconds(0.5);
    auto* runner = world->CreateObject("runner")->AddComponent<Runner>();
    std::optional<std::string> result;
    int calls = 0;
    auto handle = runner->StartRoutine(GeminiTranslationHelper::Translate(
        key, "Play now", "German", "", [&](const std::string& r) { result = r, ++calls; }));
    EXPECT_FALSE(result.has_value());  // the request runs off the main thread
    ASSERT_TRUE(StepUntilFinished(world, handle));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(calls, 1);
    // The time-out case has no fixed text to compare, so only the error prefix is checked.
    if (c.expected)
      EXPECT_EQ(*result, c.expected);
    else
      EXPECT_TRUE(result->starts_with("[Error: ")) << *result;

    // Read only now that the routine has finished: the server's thread fills this string, and does
    // so before it replies or starts its silence.
    const std::string& request = server.received();
    EXPECT_TRUE(request.starts_with("POST /v1beta/models/gemini-2.0-flash:generateContent HTTP/1.1\r\n"))
        << request;
    // The line breaks on both sides make this a whole header line, so a longer or shortened key
    // would not match.
    EXPECT_NE(request.find("\r\nx-goog-api-key: " + key + "\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nContent-Type: application/json\r\n"), std::string::npos);
    // The blank line "\r\n\r\n" ends the headers; adding its 4 characters leaves just the body.
    auto body = Json::parse(request.substr(request.find("\r\n\r\n") + 4));
    EXPECT_EQ(body["contents"][0]["parts"][0]["text"],
              GeminiTranslationHelper::BuildPrompt("Play now", "German", ""));
    for (auto& line : ampere::Log::History()) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
  }
  GeminiTranslationHelper::SetApiBase("");
  GeminiTranslationHelper::SetTimeoutSeconds(30);
}

TEST(Gemini, KeyIsNotSentInClearToARemoteHost) {
  ampere::testing::TestWorld world({.withStore = false});
  GeminiTranslationHelper::SetApiBase("http://example.com");
  auto* runner = world->CreateObject("runner")->AddComponent<Runner>();
  std::string result;
  auto handle = runner->StartRoutine(
      GeminiTranslationHelper::Translate("k", "Hi", "French", "", [&](const std::string& r) { result = r; }));
  EXPECT_TRUE(StepUntilFinished(world, handle));
  EXPECT_EQ(result, "[Error: refusing to send the API key over plain http to http://example.com]");
  GeminiTranslationHelper::SetApiBase("");

  // Judged by the host the transfer really goes to, not by how the address begins.
  struct Case {
    const char* url;
    bool safe;
  } cases[] = {
      {"https://generativelanguage.googleapis.com/v1beta", true},
      {"http://127.0.0.1:8080/x", true},
      {"http://localhost", true},
      {"http://[::1]:9/", true},
      {"http://127.0.0.1:1@127.0.0.2:8080/x", false},
      {"http://localhost@example.com/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://example.com/?h=http://127.0.0.1", false},
      {"ftp://127.0.0.1/", false},
      {"not a url", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ampere::Http::SafeForSecrets(c.url), c.safe) << c.url;

  // A key with a control character would be cut short or add a header of its own.
  result.clear();
  // The length 15 takes in the literal's 14 characters and its closing NUL, so the key holds CR,
  // LF and NUL. RequestUrl gives an https address at this point, so the refusal comes from the key
  // alone and not from the plain http rule.
  auto bad = runner->StartRoutine(GeminiTranslationHelper::Translate(
      std::string("abc\r\nX-Evil: 1", 15), "Hi", "French", "", [&](const std::string& r) { result = r; }));
  EXPECT_TRUE(StepUntilFinished(world, bad));
  EXPECT_EQ(result, "[Error: the API key holds a control character; not sent]");
  EXPECT_EQ(GeminiTranslationHelper::RequestUrl(),
            "https://generativelanguage.googleapis.com/v1beta/models/gemini-2.0-flash:generateContent");
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // The last argument overwrites a value already set. setenv copies the value, so a temporary
  // string may be passed.
  ScopedEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~ScopedEnv() { unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
};

// libcurl honours http_proxy: a header sent over plain http through it is read in clear there.
TEST(Gemini, TheKeyNeverGoesInClearThroughAProxy) {
  const std::string key = "AIza-proxy-31";
  const std::string answer = R"({"candidates":[{"content":{"parts":[{"text":"Jouez"}]}}]})";
  LoopbackServer api({200, answer});
  // Gives the same answer as the real server, so the translation would succeed by either route;
  // only what each server received shows which one was used.
  LoopbackServer proxy({200, answer}, INADDR_LOOPBACK + 1);  // 127.0.0.2
  ScopedEnv env("http_proxy", proxy.base());
  GeminiTranslationHelper::SetApiBase(api.base());
  auto outcomes = ampere_translate::RunTranslations({{"title", "Play now"}}, "French", key, "", 5, nullptr);
  GeminiTranslationHelper::SetApiBase("");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].ok) << outcomes[0].text;
  EXPECT_NE(api.received().find("x-goog-api-key: " + key), std::string::npos);
  EXPECT_EQ(proxy.received(), "");

  // Below the caller's own check: headers over plain http to another host are not sent at all.
  auto request = ampere::Http::PostJson(proxy.base() + "/x", {{"x-token", key}}, "{}", 5);
  while (!request->done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // A refusal still completes the request, which is why the wait on done() above ends; it shows up
  // as a failed transport with its reason in the error.
  EXPECT_FALSE(request->response().transportOk);
  EXPECT_EQ(request->response().error, "refusing to send headers over plain http to another machine");
}

TEST(Gemini, TheTranslationToolRefusesAnAnswerHoldingTheKey) {
  // The doubled backslashes send JSON escapes, so the invisible characters appear only once the
  // reply is parsed, and the check must work on the decoded text. Without its soft hyphen, word
  // joiner and byte order mark, the fourth answer is exactly this key.
  const std::string key = "AIza-echo-77";
  // As it is, in another case, or split by invisible format characters (JSON escapes).
  for (const char* text : {"Jouez AIza-echo-77", "Jouez aiza-ECHO-77", "AIza-\\u200decho-77",
                           "AI\\u00adza-echo\\u2060-77\\ufeff", "aiza\\u200b-\\u202eecho-77"}) {
    SCOPED_TRACE(text);
    LoopbackServer server(
        {200, std::string(R"({"candidates":[{"content":{"parts":[{"text":")") + text + R"("}]}}]})"});
    GeminiTranslationHelper::SetApiBase(server.base());
    auto outcomes = ampere_translate::RunTranslations({{"title", "Play now"}}, "French", key, "", 2, nullptr);
    GeminiTranslationHelper::SetApiBase("");
    ASSERT_EQ(outcomes.size(), 1u);
    // The refused answer is replaced as a whole by the error text, so no part of it reaches the
    // outcome.
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_EQ(outcomes[0].text, "[Error: the answer contains the API key; refused]");
  }
  // Lines that quote an answer mask such a key too, and only the key.
  EXPECT_EQ(MaskApiKey("a AIZA-ECHO-77 b AIza-\xe2\x80\x8d"
                       "echo-77",
                       key),
            "a *** b ***");
  // One character short of the key, so it stays as it is: masking needs the complete key. The
  // literal above is split in two because "ec" would otherwise be read as more hex digits of \x8d.
  EXPECT_EQ(MaskApiKey("AIza-echo-7", key), "AIza-echo-7");
  EXPECT_FALSE(HoldsApiKey("anything", ""));
}

}  // namespace
}  // namespace notifications_test
