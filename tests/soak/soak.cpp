// Plays every shipped level's winning and losing script over and over in this one process, on
// one data directory, and samples the process's memory after each level. Ends with the figures:
// levels played, how each ended, resident memory and the bytes the program holds on the heap over
// the first and the last tenth of the run. Resident memory alone can grow with the allocator's
// caches (the address sanitizer's quarantine most of all); heap bytes in use grow only with the
// program's own data.
//   ampere-soak LEVELS DATA_DIR [ASSET_DIR]
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/runner.h"
#include "engine/core/log.h"
#include "platform/publisher_sdk.h"

namespace {

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The sanitizers' own count when they are linked in (their allocator replaces malloc's).
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

long HeapInUseKb() {
  if (__sanitizer_get_current_allocated_bytes)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
  struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long PeakOf(const std::vector<long>& samples, bool last) {
  size_t tenth = std::max<size_t>(1, samples.size() / 10);
  auto from = last ? samples.end() - static_cast<long>(tenth) : samples.begin();
  return *std::max_element(from, from + static_cast<long>(tenth));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: ampere-soak LEVELS DATA_DIR [ASSET_DIR]\n");
    return 2;
  }
  const int levels = std::atoi(argv[1]);
  const std::filesystem::path data = argv[2];
  const std::filesystem::path assets = argc == 4 ? argv[3] : AMPERE_DEFAULT_ASSET_DIR;
  std::vector<std::filesystem::path> scripts;
  for (auto& e : std::filesystem::directory_iterator(assets / "levels"))
    if (e.path().extension() == ".txt") scripts.push_back(e.path());
  std::sort(scripts.begin(), scripts.end());
  if (scripts.empty()) return 2;

  ampere::Log::SetQuiet(true);
  std::vector<long> rss, heap;
  int failures = 0;
  for (int i = 0; i < levels; ++i) {
    const auto& script = scripts[static_cast<size_t>(i) % scripts.size()];
    std::string file = script.filename().string();
    ampere::RunOptions o;
    o.headless = true;
    o.dataDir = data;
    o.assetDir = assets;
    o.scene = file.substr(0, file.find('.'));
    o.script = script;
    o.seed = static_cast<unsigned long long>(i + 1);
    o.logLevel = "error";
    if (ampere::RunGame(o) != 0) {
      ++failures;
      std::fprintf(stderr, "soak: %s did not end cleanly (level %d)\n", file.c_str(), i + 1);
    }
    ampere::platform::PublisherSdk::SetCurrent(nullptr);
    ampere::Log::ClearHistory();
    rss.push_back(ResidentKb());
    heap.push_back(HeapInUseKb());
    if ((i + 1) % 200 == 0)
      std::fprintf(stderr, "soak: %d levels, %ld kB resident, %ld kB on the heap\n", i + 1, rss.back(),
                   heap.back());
  }
  std::printf(
      "soak: %d levels in one process, %d failed runs; peak resident memory %ld kB over the first "
      "tenth, %ld kB over the last tenth; heap in use %ld kB and %ld kB\n",
      levels, failures, PeakOf(rss, false), PeakOf(rss, true), PeakOf(heap, false), PeakOf(heap, true));
  return failures == 0 ? 0 : 1;
}
