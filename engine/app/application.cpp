/*
 * Keeps the process-wide application state and passes the rest on to the current World. Listeners
 * and hooks, the opened addresses, the language override and the headless flag live in one static
 * AppState, reached through S(). Frame rate, sleep, quitting, data path and screen size come from
 * World::current(); without a world the getters return fixed defaults and the setters do nothing.
 * The Raise methods call the listeners stored by the matching Add methods, and the language
 * functions turn a locale into a code and then into an English name.
 */
#include "engine/app/application.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/app/browser.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace ampere {
namespace {
// One counter, nextId, numbers the listeners in the four maps, so an id is found in at most one of
// them. As the maps are ordered by id, listeners run in the order they were added.
struct AppState {
  std::map<int, Application::Listener> focus, pause;
  std::map<int, std::function<void()>> quit, lowMemory;
  std::vector<std::function<void()>> afterFirstScene;
  bool firstSceneDone = false;
  std::vector<std::string> opened;
  std::string languageOverride;
  // Starts as true, so no browser is opened until SetHeadless(false) has been called.
  bool headless = true;
  int nextId = 1;
};
// Built on the first call, so it is ready even for code that registers a listener during static
// initialisation.
AppState& S() {
  static AppState s;
  return s;
}

// Pairs a lower-case language code with its name. Several codes may share a name, as "he" and "iw"
// do. Chinese has no entry, because systemLanguage picks its name by script.
struct Language {
  const char* code;
  const char* name;
};
// The English names game texts are keyed by (one word each, as "ChineseSimplified").
constexpr Language kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},      {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},   {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},     {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hi", "Hindi"},      {"hu", "Hungarian"},
    {"is", "Icelandic"},     {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},    {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

// The locale as the environment (or a test) gives it, without encoding and modifier:
// "zh_TW.UTF-8" -> "zh_TW". The plain C locale says nothing about a language: English.
std::string SystemLocale() {
  // find_first_of gives npos when there is no suffix, hence the min. "C.UTF-8" is cut to "C" and
  // so becomes "en".
  auto named = [](const std::string& v) {
    std::string locale = v.substr(0, std::min(v.find_first_of(".@"), v.size()));
    return locale == "C" || locale == "POSIX" ? "en" : locale;
  };
  if (!S().languageOverride.empty()) return named(S().languageOverride);
  // The first variable that is set and not empty wins, so LC_ALL overrides LANG.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return named(v);
  return "en";
}

// Chinese is named by its script: traditional where the locale says so (Taiwan, Hong Kong,
// Macau, or the Hant script), simplified otherwise.
bool TraditionalChinese(const std::string& locale) {
  // Skips the two-letter code and its separator: "zh_TW" leaves "TW", lowered to "tw" below. A
  // bare "zh" leaves nothing and counts as simplified.
  std::string rest = locale.size() > 2 ? locale.substr(3) : "";
  std::transform(rest.begin(), rest.end(), rest.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* mark : {"tw", "hk", "mo", "hant"})
    if (rest.find(mark) != std::string::npos) return true;
  return false;
}
}  // namespace

int Application::targetFrameRate() { return World::current() ? World::current()->targetFrameRate() : 60; }
void Application::SetTargetFrameRate(int fps) {
  if (World::current()) World::current()->SetTargetFrameRate(fps);
}

std::string Application::systemLanguageCode() {
  std::string locale = SystemLocale();
  // Cuts at either separator, so "pt_BR" and "pt-BR" both give "pt". Lower case is needed for the
  // table lookup.
  std::string code = locale.substr(0, std::min(locale.find_first_of("_-"), locale.size()));
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  return code;
}

std::string Application::systemLanguage() {
  std::string code = systemLanguageCode();
  if (code == "zh") return TraditionalChinese(SystemLocale()) ? "ChineseTraditional" : "ChineseSimplified";
  for (auto& l : kLanguages)
    if (code == l.code) return l.name;
  return "Unknown";
}

void Application::SetSystemLanguageForTesting(const std::string& code) { S().languageOverride = code; }

namespace {
// Control characters written as \xNN, so an address cannot forge lines of the log.
std::string Printable(const std::string& text) {
  std::string out;
  // Unsigned, so that bytes of 0x80 and up, as in UTF-8 text, are not taken for negative values
  // below 0x20. A newline, 0x0a, is written as \x0a from its two halves, 0 and 10.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
}  // namespace

bool Application::OpenURL(const std::string& url) {
  bool control = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  if ((url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) || control) {
    Log::Error("OpenURL: refused \"" + Printable(url) +
               "\" (only http and https addresses open, with no "
               "control characters)");
    return false;
  }
  // Recorded before the headless check, so a run without a browser can still see what would have
  // opened. Refused addresses are not listed.
  S().opened.push_back(url);
  Log::Info("OpenURL: " + url);
  if (S().headless) return true;
  return OpenInBrowser(url);
}

const std::vector<std::string>& Application::openedUrls() { return S().opened; }
std::string Application::dataPath() { return World::current() ? World::current()->dataDir().string() : ""; }
bool Application::isHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }
void Application::Quit(int exitCode) {
  if (World::current()) World::current()->RequestQuit(exitCode);
}

int Application::AddFocusListener(Listener l) {
  int id = S().nextId++;
  S().focus[id] = std::move(l);
  return id;
}
int Application::AddPauseListener(Listener l) {
  int id = S().nextId++;
  S().pause[id] = std::move(l);
  return id;
}
int Application::AddQuitListener(std::function<void()> l) {
  int id = S().nextId++;
  S().quit[id] = std::move(l);
  return id;
}
int Application::AddLowMemoryListener(std::function<void()> l) {
  int id = S().nextId++;
  S().lowMemory[id] = std::move(l);
  return id;
}
void Application::RemoveListener(int id) {
  S().focus.erase(id);
  S().pause.erase(id);
  S().quit.erase(id);
  S().lowMemory.erase(id);
  Log::RemoveListener(id);
}

void Application::RunAfterFirstSceneLoad(std::function<void()> hook) {
  S().afterFirstScene.push_back(std::move(hook));
}

// Calls a copy, as a listener may add or remove listeners while it runs. One removed during the
// round is still called in it, and one added waits for the next. The other Raise methods that take
// listeners work the same way.
void Application::RaiseFocus(bool focused) {
  auto copy = S().focus;
  for (auto& [id, l] : copy) l(focused);
}
void Application::RaisePause(bool paused) {
  auto copy = S().pause;
  for (auto& [id, l] : copy) l(paused);
}
void Application::RaiseQuit() {
  auto copy = S().quit;
  for (auto& [id, l] : copy) l();
}
void Application::RaiseLowMemory() {
  auto copy = S().lowMemory;
  for (auto& [id, l] : copy) l();
}
void Application::RaiseFirstSceneLoaded() {
  if (S().firstSceneDone) return;
  // Set before the hooks run, so a hook that leads back here returns at once.
  S().firstSceneDone = true;
  // Moved out first, so a hook that registers another does not change the list being walked. Hooks
  // have to be registered before this point, as later calls return above.
  auto hooks = std::move(S().afterFirstScene);
  S().afterFirstScene.clear();
  for (auto& h : hooks) h();
}
// Leaves headless and nextId alone. As numbering goes on, an id from before the reset cannot match
// a listener added to these maps afterwards.
void Application::ResetForTesting() {
  auto& s = S();
  s.focus.clear();
  s.pause.clear();
  s.quit.clear();
  s.lowMemory.clear();
  s.afterFirstScene.clear();
  s.firstSceneDone = false;
  s.opened.clear();
  s.languageOverride.clear();
}

int Screen::sleepTimeout() { return World::current() ? World::current()->sleepTimeout() : SystemSetting; }
void Screen::SetSleepTimeout(int timeout) {
  if (World::current()) World::current()->SetSleepTimeout(timeout);
}
// Without a world the size is a portrait 1080 by 1920.
int Screen::width() { return World::current() ? Input::Of(*World::current()).screenWidth() : 1080; }
int Screen::height() { return World::current() ? Input::Of(*World::current()).screenHeight() : 1920; }

}  // namespace ampere
