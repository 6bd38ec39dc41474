#include "engine/app/application.h"

#include <cstdlib>
#include <map>

#include "engine/app/browser.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace ampere {
namespace {
struct AppState {
  std::map<int, Application::Listener> focus, pause;
  std::map<int, std::function<void()>> quit, lowMemory;
  std::vector<std::function<void()>> afterFirstScene;
  bool firstSceneDone = false;
  std::vector<std::string> opened;
  std::string languageOverride;
  bool headless = true;
  int nextId = 1;
};
AppState& S() {
  static AppState s;
  return s;
}

struct Language {
  const char* code;
  const char* name;
};
constexpr Language kLanguages[] = {
    {"en", "English"},  {"de", "German"},   {"fr", "French"},     {"es", "Spanish"}, {"it", "Italian"},
    {"pt", "Portuguese"}, {"ru", "Russian"}, {"tr", "Turkish"},   {"ja", "Japanese"}, {"ko", "Korean"},
    {"zh", "Chinese"},  {"ar", "Arabic"},   {"nl", "Dutch"},      {"pl", "Polish"},  {"sv", "Swedish"},
    {"id", "Indonesian"}, {"hi", "Hindi"},  {"vi", "Vietnamese"}, {"th", "Thai"},    {"uk", "Ukrainian"},
};
}  // namespace

int Application::targetFrameRate() { return World::current() ? World::current()->targetFrameRate() : 60; }
void Application::SetTargetFrameRate(int fps) {
  if (World::current()) World::current()->SetTargetFrameRate(fps);
}

std::string Application::systemLanguageCode() {
  if (!S().languageOverride.empty()) return S().languageOverride;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
      std::string s(v);
      return s.substr(0, std::min(s.find_first_of("_.@"), s.size()));
    }
  }
  return "en";
}

std::string Application::systemLanguage() {
  std::string code = systemLanguageCode();
  for (auto& l : kLanguages)
    if (code == l.code) return l.name;
  return "Unknown";
}

void Application::SetSystemLanguageForTesting(const std::string& code) { S().languageOverride = code; }

bool Application::OpenURL(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Error("OpenURL: refused \"" + url + "\" (only http and https addresses open)");
    return false;
  }
  S().opened.push_back(url);
  Log::Info("OpenURL: " + url);
  if (S().headless) return true;
  return OpenInBrowser(url);
}

const std::vector<std::string>& Application::openedUrls() { return S().opened; }
std::string Application::dataPath() { return World::current() ? World::current()->dataDir().string() : ""; }
bool Application::isHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }
void Application::Quit() {
  if (World::current()) World::current()->RequestQuit();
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

void Application::RunAfterFirstSceneLoad(std::function<void()> hook) { S().afterFirstScene.push_back(std::move(hook)); }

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
  S().firstSceneDone = true;
  auto hooks = std::move(S().afterFirstScene);
  S().afterFirstScene.clear();
  for (auto& h : hooks) h();
}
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
int Screen::width() { return World::current() ? World::current()->input().screenWidth() : 1080; }
int Screen::height() { return World::current() ? World::current()->input().screenHeight() : 1920; }

}  // namespace ampere
