/*
 * Drives the whole program headless through RunGame, once with a readable SDK configuration and
 * once with one cut off in the middle, and expects both runs to get from boot to Level1. The
 * level's missionStarted event must occur once in the report and once in the analytics file under
 * the data directory.
 */
#include <fstream>

#include "engine/app/runner.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

// The ampere program's own path: boot, menu, the first level, the report with the analytics.
TEST_F(FlowTest, HeadlessRunReachesALevelAndReportsTheAnalytics) {
  struct Case {
    const char* name;
    const char* sdkConfig;
  };
  const Case cases[] = {{"quick configuration", R"({"readyDelaySeconds": 0.2})"},
                        {"broken configuration", R"({"readyDelaySeconds": )"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    Log::SetQuiet(true);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // RunGame reads it.
    std::ofstream(dir.path() / "sdk.json") << c.sdkConfig;
    RunOptions o;
    o.headless = true;
    o.dataDir = dir.path() / "data";
    o.sdkConfig = dir.path() / "sdk.json";
    o.seconds = 3;
    o.seed = 5;
    o.report = dir.path() / "report.json";
    ASSERT_EQ(RunGame(o), 0);
    std::ifstream in(*o.report);
    Json r = Json::parse(in);
    EXPECT_EQ(r["scene"]["name"], "Level1");
    // Both searches compare exact text, so a change of key order or spacing fails them as surely
    // as a wrong value.
    const std::string started =
        R"({"event":"missionStarted","params":{"missionID":1,"missionStartedType":"New"}})";
    int inReport = 0, inFile = 0, lines = 0;
    for (auto& e : r["analytics"]) inReport += e.dump() == started;
    std::ifstream file(o.dataDir / "analytics.jsonl");
    for (std::string line; std::getline(file, line); ++lines) inFile += line == started;
    EXPECT_EQ(inReport, 1);
    EXPECT_EQ(inFile, 1);
    EXPECT_EQ(lines, static_cast<int>(r["analytics"].size())) << "the file holds every event of the report";
  }
  platform::PublisherSdk::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ampere::game
