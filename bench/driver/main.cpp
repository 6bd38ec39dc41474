// ampere-bench: times the engine cases. `ampere-bench` lists them; `ampere-bench CASE [COUNT
// FRAMES] [--repeat N]` prints "case NAME ours_us=X" with the best of N runs.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/driver/bench_case.h"
#include "engine/core/log.h"

namespace ampere::bench {
// The list is a function-local static, built on the first call, so AddCase finds it ready even
// from a static initialiser that runs before main.
static std::vector<BenchCase>& All() {
  static std::vector<BenchCase> c;
  return c;
}
bool AddCase(BenchCase c) {
  All().push_back(std::move(c));
  return true;
}
const std::vector<BenchCase>& Cases() { return All(); }
}  // namespace ampere::bench

int main(int argc, char** argv) {
  using namespace ampere::bench;
  ampere::Log::SetQuiet(true);
  if (argc < 2) {
    for (auto& c : Cases()) std::printf("%s %d %d (us per %s)\n", c.name.c_str(), c.defaultCount, c.defaultFrames, c.unit.c_str());
    return 0;
  }
  const BenchCase* chosen = nullptr;
  // The loop goes on after a match, so of two cases with the same name the later added one is run.
  for (auto& c : Cases())
    if (c.name == argv[1]) chosen = &c;
  if (!chosen) {
    std::fprintf(stderr, "ampere-bench: no case \"%s\"\n", argv[1]);
    return 2;
  }
  int count = chosen->defaultCount, frames = chosen->defaultFrames, repeat = 3;
  int positional = 0;
  // --repeat may stand between the plain arguments: "balls 100 --repeat 5 50" gives count 100,
  // repeat 5 and frames 50.
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) {
      repeat = std::atoi(argv[++i]);
    } else if (positional == 0) {
      count = std::atoi(argv[i]);
      ++positional;
    } else {
      frames = std::atoi(argv[i]);
      ++positional;
    }
  }
  double best = 1e300;
  // At least one run is made, so "--repeat 0" still measures something.
  for (int r = 0; r < std::max(1, repeat); ++r) best = std::min(best, chosen->run(count, frames));
  std::printf("case %s ours_us=%.3f\n", chosen->name.c_str(), best);
  return 0;
}
