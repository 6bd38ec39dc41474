#pragma once
// What the ampere program was asked to do (its command line, parsed).
#include <filesystem>
#include <optional>
#include <string>

namespace ampere {

struct RunOptions {
  bool headless = false;
  std::filesystem::path dataDir;   // empty: $XDG_DATA_HOME/ampere
  std::filesystem::path assetDir;  // empty: the built-in asset directory
  unsigned long long seed = 0;     // 0: from the clock
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> report;
  std::string reportObjects;  // the report's "objects" list only those whose path starts so
  std::optional<std::filesystem::path> sdkConfig;
  std::optional<double> seconds;
  std::string scene;  // open this scene directly (a name in the scene list, or a path)
  int width = 540, height = 960;
  std::optional<std::filesystem::path> screenshot;
  double screenshotAt = 0;
  std::optional<std::string> fromNotification;
  std::string logLevel = "info";
  int fps = 60;        // fixed frames per second (frame time 1 / fps)
  bool watch = false;  // reopen the open scene when its file or a template it uses changes
};

// Reads --fps's value: a whole number of frames per second, 10 (the longest frame a window
// plays, 0.1 s) to 1000.
bool ParseFps(const std::string& text, int& fps, std::string& error);

// The data directory: the flag, else $XDG_DATA_HOME/ampere, else ~/.local/share/ampere.
std::filesystem::path DefaultDataDir();

}  // namespace ampere
