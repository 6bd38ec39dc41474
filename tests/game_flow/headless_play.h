#pragma once
// A script played on a level headless as the ampere program plays it, in a fresh data directory,
// and the run's report read back: the one way in of the level tests and the random-play cases.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/runner.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {

struct HeadlessPlay {
  int exitCode = -1;
  Json report;  // null unless the run succeeded
};

inline HeadlessPlay PlayHeadless(const testing::TempDir& dir, const std::string& scene,
                                 const std::filesystem::path& script, unsigned long long seed, int fps = 60) {
  Log::SetQuiet(true);
  RunOptions o;
  o.headless = true;
  o.dataDir = dir.path() / "data";
  o.scene = scene;
  o.script = script;
  o.seed = seed;
  o.fps = fps;
  o.report = dir.path() / "report.json";
  HeadlessPlay out;
  out.exitCode = RunGame(o);
  if (out.exitCode == 0) {
    std::ifstream in(*o.report);
    out.report = Json::parse(in);
  }
  return out;
}

// The report's mission end events in order, run together ("missionCompleted", "missionFailed").
inline std::string MissionEnds(const Json& report) {
  std::string ended;
  for (auto& e : report["analytics"])
    if (e["event"] == "missionCompleted" || e["event"] == "missionFailed")
      ended += e["event"].get<std::string>();
  return ended;
}

}  // namespace ampere::game
