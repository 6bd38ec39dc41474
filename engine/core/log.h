#pragma once
// The engine log: levelled lines, listeners, and a sink to stderr (and optionally a file).
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ampere {

enum class LogLevel { Debug, Info, Warning, Error };
const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  static void Write(LogLevel level, std::string text);
  static void Debug(std::string text) { Write(LogLevel::Debug, std::move(text)); }
  static void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  static void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  static void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

  // Listeners see every line on the thread that wrote it. Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Lines below this level are not printed to the sink (they still reach listeners and history).
  static void SetSinkLevel(LogLevel level);
  static void SetSinkFile(const std::string& path);  // empty: stderr only
  static void SetQuiet(bool quiet);                  // no stderr output (tests)

  // The lines written since the last ClearHistory, for reports and tests.
  static std::vector<LogLine> History();
  static void ClearHistory();
};

// Builds a string from streamable parts: Str("level ", 3) == "level 3".
template <class... Parts>
std::string Str(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

}  // namespace ampere
