#pragma once
// Benchmark cases of the whole engine, run by ampere-bench and scripts/bench. Each case runs
// with a count and a number of frames and answers microseconds per unit (frame, step or the
// whole spawn), mirroring the peer engine's cases.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ampere::bench {

struct BenchCase {
  std::string name;
  std::string unit;  // what one figure is: "frame", "step", "spawn"
  int defaultCount;
  int defaultFrames;
  std::function<double(int count, int frames)> run;  // microseconds per unit
};

bool AddCase(BenchCase c);

// Microseconds since `since`.
inline double Micros(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since).count();
}
const std::vector<BenchCase>& Cases();

}  // namespace ampere::bench

#define AMPERE_BENCH_CASE(ID, ...) \
  [[maybe_unused]] static const bool ampere_bench_##ID = ::ampere::bench::AddCase(__VA_ARGS__)
