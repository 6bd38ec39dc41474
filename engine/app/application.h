#pragma once
// Application notices and settings the game reads: target frame rate, screen sleep, system
// language, opening a web address, focus/pause/quit/low-memory notices, every log message, and
// a hook run once after the first scene has loaded.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace ampere {

struct Application {
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  // English name, e.g. "English", "German", "ChineseTraditional"; "Unknown" for a language
  // with no name here. From LC_ALL, LC_MESSAGES or LANG.
  static std::string systemLanguage();
  static std::string systemLanguageCode();  // ISO 639-1, e.g. "en"
  // A locale such as "de" or "zh_TW"; empty: from the environment again.
  static void SetSystemLanguageForTesting(const std::string& locale);
  // Opens an http(s) address in the browser (no shell involved); other schemes are refused.
  static bool OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();  // for headless runs and tests
  static std::string dataPath();                        // the data directory
  static bool isHeadless();
  static void SetHeadless(bool headless);
  static void Quit(int exitCode = 0);  // a non-zero code is the run's exit status

  using Listener = std::function<void(bool)>;
  static int AddFocusListener(Listener l);
  static int AddPauseListener(Listener l);
  static int AddQuitListener(std::function<void()> l);
  static int AddLowMemoryListener(std::function<void()> l);
  static int AddLogListener(Log::Listener l) { return Log::AddListener(std::move(l)); }
  static void RemoveListener(int id);
  // Runs once, after the first scene of the run has loaded (after its wake-ups).
  static void RunAfterFirstSceneLoad(std::function<void()> hook);

  // Raised by the window or the runner.
  static void RaiseFocus(bool focused);
  static void RaisePause(bool paused);
  static void RaiseQuit();
  static void RaiseLowMemory();
  static void RaiseFirstSceneLoaded();
  static void ResetForTesting();
};

struct Screen {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);
  static int width();
  static int height();
};

}  // namespace ampere
