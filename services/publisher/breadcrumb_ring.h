#pragma once
// The last crash breadcrumbs, kept in fixed buffers so that a fatal-signal handler can write
// them out without allocating: one text file in the data directory, oldest line first.
#include <filesystem>
#include <string>
#include <vector>

namespace ampere::services {

class BreadcrumbRing {
 public:
  static constexpr int kCapacity = 64;
  static constexpr int kLineBytes = 240;  // longer breadcrumbs are cut

  static void Add(const std::string& text);
  static std::vector<std::string> Lines();  // oldest first
  static void Clear();

  // Where a crash writes the breadcrumbs (empty: nowhere).
  static void SetCrashFile(const std::filesystem::path& file);
  // Writes the breadcrumbs to the crash file after a header line. Async-signal-safe.
  static bool WriteCrashFile(int signalNumber);
  // Writes them on SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT, then lets the signal end the
  // process as it would have. Installing twice is harmless.
  static void InstallCrashHandler();
};

}  // namespace ampere::services
