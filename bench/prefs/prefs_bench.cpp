// The preference store's cost to a frame: reads, a frame with no writes, a frame with some.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "engine/app/runner.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

namespace {

std::filesystem::path BenchFile() {
  auto dir = std::filesystem::temp_directory_path() / ("ampere-prefs-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir / "prefs.db";
}

void BM_GetInt(benchmark::State& state) {
  auto file = BenchFile();
  ampere::PrefStore store(file);
  for (int i = 0; i < 200; ++i) store.SetInt("key" + std::to_string(i), i);
  const std::string key = "key120";
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key, 0));
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_GetInt);

void BM_EndFrameWithoutWrites(benchmark::State& state) {
  auto file = BenchFile();
  ampere::PrefStore store(file);
  for (auto _ : state) store.EndFrame();
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_EndFrameWithoutWrites);

// A frame that writes `range(0)` keys (a won level writes a handful).
void BM_EndFrameWithWrites(benchmark::State& state) {
  ampere::Log::SetQuiet(true);
  auto file = BenchFile();
  ampere::PrefStore store(file);
  int n = 0;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) store.SetInt("key" + std::to_string(i), ++n);
    store.EndFrame();
  }
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_EndFrameWithWrites)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// An explicit save of one write: synced to the disk.
void BM_SaveOneWrite(benchmark::State& state) {
  auto file = BenchFile();
  ampere::PrefStore store(file);
  int n = 0;
  for (auto _ : state) {
    store.SetInt("coins", ++n);
    store.Save();
  }
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_SaveOneWrite)->Unit(benchmark::kMicrosecond);

// The run's report of a store of `range(0)` keys (a player's store holds about a hundred; the
// report must stay quick for a big one too).
void BM_ReportOfAStore(benchmark::State& state) {
  ampere::Log::SetQuiet(true);
  auto file = BenchFile();
  {
    ampere::PrefStore store(file);
    for (int i = 0; i < state.range(0); ++i) store.SetString("key" + std::to_string(i), "value");
  }
  ampere::World world({.dataDir = file.parent_path()});
  for (auto _ : state) benchmark::DoNotOptimize(ampere::BuildReport(world).dump());
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_ReportOfAStore)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);

// An explicit save while another connection holds the write lock: it must not wait for it.
void BM_SaveAgainstAHeldLock(benchmark::State& state) {
  ampere::Log::SetQuiet(true);
  auto file = BenchFile();
  ampere::PrefStore store(file);
  store.SetInt("coins", 1);
  store.Save();
  sqlite3* holder = nullptr;
  sqlite3_open(file.c_str(), &holder);
  sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  int n = 0;
  for (auto _ : state) {
    store.SetInt("coins", ++n);
    benchmark::DoNotOptimize(store.Save());
  }
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(BM_SaveAgainstAHeldLock)->Unit(benchmark::kMicrosecond);

}  // namespace
