#include <gtest/gtest.h>

#include <fstream>

#include "apps/ampere/command_line.h"
#include "engine/app/runner.h"
#include "engine/app/script.h"
#include "engine/prefs/prefs.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// Records what the input looked like on each frame, and stores it for the report.
class InputWatcher : public Behaviour {
 public:
  std::vector<std::string> seen;
  void Update() override {
    Input& in = Input::Current();
    if (in.GetMouseButtonDown(0)) Note("down", in.mousePosition());
    if (in.GetMouseButtonUp(0)) Note("up", in.mousePosition());
    if (in.GetKeyDown("s")) {
      seen.push_back("key s");
      Prefs::SetInt("keys", Prefs::GetInt("keys") + 1);
    }
    if (in.GetMouseButtonUp(0)) Prefs::SetInt("taps", Prefs::GetInt("taps") + 1);
  }
  void Note(const char* what, Vec3 p) {
    seen.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
  }
};
AMPERE_COMPONENT(InputWatcher);

std::filesystem::path Fixtures() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

TEST(CommandLine, UsageErrors) {
  TempDir dir;
  auto script = dir.path() / "s.txt";
  std::ofstream(script) << "wait 1\n";
  struct Case {
    std::vector<std::string> args;
    ParseResult result;
    const char* message;
  };
  const Case cases[] = {
      {{"--headless", "--seconds", "2", "--script", script.string()}, ParseResult::Run, ""},
      {{"--help"}, ParseResult::Help, ""},
      {{"--frobnicate"}, ParseResult::Error, "unknown option \"--frobnicate\""},
      {{"--script", "/no/such/file"}, ParseResult::Error, "--script: cannot read /no/such/file"},
      {{"--sdk-config", dir.path().string()}, ParseResult::Error, "--sdk-config: cannot read"},
      {{"--seconds"}, ParseResult::Error, "--seconds needs a value"},
      {{"--seconds", "soon"}, ParseResult::Error, "needs a number of seconds"},
      {{"--seconds", "-1"}, ParseResult::Error, "needs a number of seconds"},
      {{"--seed", "12x"}, ParseResult::Error, "--seed needs a whole number"},
      {{"--size", "big"}, ParseResult::Error, "--size needs WIDTHxHEIGHT"},
      {{"--log-level", "loud"}, ParseResult::Error, "--log-level"},
      {{"player-info", "export", "f.json"}, ParseResult::Subcommand, ""},
  };
  for (const auto& c : cases) {
    RunOptions o;
    std::string error;
    EXPECT_EQ(ParseCommandLine(c.args, o, error), c.result) << c.args[0];
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  RunOptions o;
  std::string error;
  ParseCommandLine({"--size", "720x1280", "--seed", "7", "--screenshot", "a.png"}, o, error);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_DOUBLE_EQ(o.screenshotAt, 1);
}

TEST(Script, ParseErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"tap 1", "s:1: tap needs 2 numbers"},
      {"wait 1\nhop 3", "s:2: unknown command \"hop\""},
      {"swipe sideways", "swipe needs left, right, up or down"},
      {"drag 0 0 1 1 -2", "a duration cannot be negative"},
      {"tap 1 two", "\"two\" is not a number"},
      {"up now", "unexpected \"now\""},
      {"@x tap 1 1", "bad time"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "s", error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::string error;
  auto ok = ParseScript("# a comment\n\n@1.5 tap 10 20  # trailing\nkey s\nclick Canvas/Button\n", "s", error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->size(), 3u);
  EXPECT_DOUBLE_EQ(*(*ok)[0].at, 1.5);
}

TEST(Script, DrivesInputInScreenCoordinates) {
  TestWorld w({.assetDir = Fixtures()});
  w.OpenSceneFile("scenes/Start.json");
  auto* watcher = w.Get<InputWatcher>("Watcher");
  // Script y runs down from the top; screen y runs up from the bottom.
  ASSERT_TRUE(w.PlayScript("tap 100 200\nwait 0.5\ndrag 0 1920 1080 0 0.5\nkey s\nswipe left\n", 0.2));
  ASSERT_GE(watcher->seen.size(), 5u);
  EXPECT_EQ(watcher->seen[0], "down 100,1720");
  EXPECT_EQ(watcher->seen[1], "up 100,1720");
  EXPECT_EQ(watcher->seen[2], "down 0,0");
  EXPECT_EQ(watcher->seen[3], "up 1080,1920");
  EXPECT_EQ(watcher->seen[4], "key s");
  ASSERT_EQ(watcher->seen.size(), 7u) << ::testing::PrintToString(watcher->seen);
  EXPECT_EQ(watcher->seen[6], "up 162,960");  // a left swipe from the centre
}

TEST(Runner, HeadlessRunWritesTheReport) {
  TempDir dir;
  auto script = dir.path() / "play.txt";
  std::ofstream(script) << "tap 540 960\nkey s\nwait 0.5\n";
  RunOptions o;
  o.headless = true;
  o.assetDir = Fixtures();
  o.dataDir = dir.path() / "data";
  o.script = script;
  o.report = dir.path() / "report.json";
  o.seed = 3;
  EXPECT_EQ(RunGame(o), 0);
  std::ifstream in(*o.report);
  Json r = Json::parse(in);
  EXPECT_EQ(r["scene"]["name"], "Start");
  EXPECT_EQ(r["scene"]["buildIndex"], 0);
  EXPECT_EQ(r["prefs"]["taps"], 1);
  EXPECT_EQ(r["prefs"]["keys"], 1);
  EXPECT_EQ(r["texts"], Json::parse(R"([{"path": "Label", "text": "hello"}])"));
  EXPECT_TRUE(r["script"]["finished"].get<bool>());
  EXPECT_GT(r["frames"].get<int>(), 100);  // the script, then two seconds more
  EXPECT_TRUE(r["analytics"].is_array());
  EXPECT_TRUE(r["log"].is_array());

  // The stored values are there for the next run.
  o.script.reset();
  o.seconds = 0.1;
  o.scene = "Next";
  EXPECT_EQ(RunGame(o), 0);
  std::ifstream again(*o.report);
  Json r2 = Json::parse(again);
  EXPECT_EQ(r2["scene"]["name"], "Next");
  EXPECT_EQ(r2["prefs"]["taps"], 1);
}

// A front end that owns the loop (the web page) steps a GameRun itself: the script plays, the
// run settles two seconds after it, and the report carries the front end's own members.
TEST(Runner, AGameRunSteppedByItsCallerPlaysTheScriptAndReports) {
  TempDir dir;
  auto script = dir.path() / "play.txt";
  std::ofstream(script) << "tap 540 960\nwait 0.5\n";
  RunOptions o;
  o.assetDir = Fixtures();
  o.dataDir = dir.path() / "data";
  o.script = script;
  o.report = dir.path() / "report.json";
  GameRun run(o);
  ASSERT_TRUE(run.Start(false));
  ASSERT_TRUE(run.hasScript());
  int frames = 0;
  while (!run.Settled() && frames < 10000) {
    run.Frame(run.world().frameTime());
    ++frames;
  }
  EXPECT_TRUE(run.scriptFinished());
  run.extraReport["web"] = Json::object({{"frames", frames}});
  EXPECT_EQ(run.Finish(0), 0);
  Json r = Json::parse(std::ifstream(*o.report));
  EXPECT_EQ(r["prefs"]["taps"], 1);
  EXPECT_EQ(r["web"]["frames"], frames);
  EXPECT_EQ(r["script"]["failures"], 0);

  // The same run played by the headless runner stops on the same frame.
  std::filesystem::remove_all(o.dataDir);
  o.headless = true;
  EXPECT_EQ(RunGame(o), 0);
  EXPECT_EQ(Json::parse(std::ifstream(*o.report))["frames"], frames);
  o.headless = false;

  // A click on a control that is not there fails the run, whatever the front end says.
  std::ofstream(script) << "click Nowhere/Button\n";
  GameRun failing(o);
  ASSERT_TRUE(failing.Start(false));
  for (int i = 0; i < 10 && !failing.scriptFinished(); ++i) failing.Frame(failing.world().frameTime());
  EXPECT_EQ(failing.Finish(0), 1);
}

TEST(Runner, ABrokenSceneListOrSceneFailsClearly) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "assets/scenes");
  std::ofstream(dir.path() / "assets/build.json") << R"({"scenes": ["scenes/Broken.json"]})";
  std::ofstream(dir.path() / "assets/scenes/Broken.json") << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
  RunOptions o;
  o.headless = true;
  o.assetDir = dir.path() / "assets";
  o.dataDir = dir.path() / "data";
  Log::ClearHistory();
  EXPECT_EQ(RunGame(o), 1);
  bool named = false;
  for (auto& l : Log::History()) named |= l.text.find("scenes/Broken.json: object \"A\"") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace ampere::testing
