/*
 * Passes each line to a history, to stderr and an optional file, and to listeners. They share one
 * state object guarded by one mutex, so lines from several threads do not mix in the output. Sink
 * level and quiet affect printing only; history and listeners still get the line.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace ampere {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  LogLevel sinkLevel = LogLevel::Info;
  bool quiet = false;
  std::ofstream file;
  std::vector<LogLine> history;
};

LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string text) {
  auto& s = state();
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    // History is for reports and tests; keep it bounded on long runs.
    if (s.history.size() >= 20000) s.history.erase(s.history.begin(), s.history.begin() + 10000);
    s.history.push_back({level, text});
    if (level >= s.sinkLevel) {
      if (!s.quiet) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
      // Quiet does not apply to the file. Each line is flushed so that the file is current if the
      // process dies.
      if (s.file.is_open()) s.file << '[' << LogLevelName(level) << "] " << text << '\n' << std::flush;
    }
    for (auto& [id, l] : s.listeners) listeners.push_back(l);
  }
  // Listeners run on copies after the lock is released, so one may log or remove itself without
  // deadlocking on the mutex. A listener removed meanwhile by another thread can still receive
  // this line.
  for (auto& l : listeners) l(level, text);
}

int Log::AddListener(Listener listener) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.listeners[id] = std::move(listener);
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

void Log::SetSinkLevel(LogLevel level) {
  std::lock_guard lock(state().mutex);
  state().sinkLevel = level;
}

void Log::SetSinkFile(const std::string& path) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  // Appends, so earlier contents of the file are kept.
  if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::SetQuiet(bool quiet) {
  std::lock_guard lock(state().mutex);
  state().quiet = quiet;
}

std::vector<LogLine> Log::History() {
  std::lock_guard lock(state().mutex);
  return state().history;
}

void Log::ClearHistory() {
  std::lock_guard lock(state().mutex);
  state().history.clear();
}

}  // namespace ampere
