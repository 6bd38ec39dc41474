#include <gtest/gtest.h>

#include <fstream>

#include "apps/ampere/command_line.h"
#include "engine/app/runner.h"
#include "engine/app/script.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/serialize/template.h"
#include "engine/ui/text.h"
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
    if (in.GetKeyDown("h")) Time::SetTimeScale(0.5f);  // slow motion, as the aim and the bar do
  }
  void Note(const char* what, Vec3 p) {
    seen.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y)));
  }
};
AMPERE_COMPONENT(InputWatcher);

// Found relative to this source file, so the tests do not depend on the working directory.
std::filesystem::path Fixtures() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

// A headless run of the fixture scenes with a script, its data and report in `dir`.
RunOptions ScriptedRun(const TempDir& dir, const std::filesystem::path& script) {
  RunOptions o;
  o.headless = true;
  o.assetDir = Fixtures();
  o.dataDir = dir.path() / "data";
  o.script = script;
  o.report = dir.path() / "report.json";
  return o;
}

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
      {{"--report-objects"}, ParseResult::Error, "--report-objects needs a value"},
      {{"--seconds", "soon"}, ParseResult::Error, "needs a number of seconds"},
      {{"--seconds", "-1"}, ParseResult::Error, "needs a number of seconds"},
      {{"--seed", "12x"}, ParseResult::Error, "--seed needs a whole number"},
      {{"--fps", "29.97"}, ParseResult::Error, "--fps needs a whole number"},
      {{"--fps", "5"}, ParseResult::Error, "from 10 to 1000"},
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
  ParseCommandLine({"--size", "720x1280", "--seed", "7", "--screenshot", "a.png", "--report-objects",
                    "Canvas/HUD", "--fps", "30"},
                   o, error);
  EXPECT_EQ(o.reportObjects, "Canvas/HUD");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_DOUBLE_EQ(o.screenshotAt, 1);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(RunOptions{}.fps, 60);
  RunOptions at;
  ParseCommandLine({"--at", "3", "--screenshot", "a.png"}, at, error);
  EXPECT_DOUBLE_EQ(at.screenshotAt, 3);  // a time given first is not overridden by the default
}

// Every line that cannot act is named, with the reason; the good lines around it still parse.
TEST(Script, EveryLineThatCannotActIsAFailure) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each text is one bad line, covering wrong argument counts, unknown words, numbers that do not
  // parse or overflow (1e999), points off the screen and times past the limit. The screen runs
  // from 0 to 1080 across, so x = 1081 is just outside.
  const Case cases[] = {
      {"tap 1", "tap needs 2 numbers"},
      {"hop 3", "unknown command \"hop\""},
      {"swipe sideways", "swipe needs left, right, up or down"},
      {"drag 0 0 1 1 -2", "a duration cannot be negative"},
      {"wait -1", "a duration cannot be negative"},
      {"tap 1 two", "\"two\" is not a number"},
      {"tap 1 1e999", "\"1e999\" is not a number"},
      {"up now", "unexpected \"now\""},
      {"@x tap 1 1", "bad time"},
      {"key squiggle", "no key is called \"squiggle\""},
      {"tap 1081 10", "(1081, 10) is off the 1080 x 1920 screen"},
      {"move 10 -1", "is off the 1080 x 1920 screen"},
      {"drag 0 0 540 2000 1", "(540, 2000) is off"},
      {"wait 1e30", "past its limit of 3600 seconds"},
      {"@99999 up", "past the script limit"},
      {"\xff\xfe garbage \x01", "unknown command"},
  };
  for (const auto& c : cases) {
    ParsedScript parsed = ParseScript(std::string("wait 1\n") + c.text + "\nwait 2\n");
    ASSERT_EQ(parsed.failures.size(), 1u) << c.text;
    EXPECT_EQ(parsed.failures[0].line, 2) << c.text;
    EXPECT_NE(parsed.failures[0].error.find(c.message), std::string::npos) << parsed.failures[0].error;
    EXPECT_EQ(parsed.commands.size(), 2u) << c.text;
  }
  // Waits that add up past the limit fail where they cross it.
  ParsedScript longOne = ParseScript("wait 2000\nwait 1000\nwait 1000\n");
  // The running total is 2000, then 3000, then 4000 seconds; the third wait is the one that passes
  // 3600.
  ASSERT_EQ(longOne.failures.size(), 1u);
  EXPECT_EQ(longOne.failures[0].line, 3);

  std::string error;
  // This overload treats a bad line as failure of the whole script and puts the script's name and
  // line number before the message.
  EXPECT_FALSE(ParseScript("wait 1\nhop 3", "s", error));
  EXPECT_EQ(error, "s:2: unknown command \"hop\"");
  auto ok = ParseScript(
      "# a comment\n\n@1.5 tap 10 20  # trailing\nkey S\nkey Left_Shift\nclick Canvas/Button\n", "s", error);
  ASSERT_TRUE(ok) << error;
  // The comment line and the blank line produce no command, which leaves the tap, two keys and the
  // click.
  ASSERT_EQ(ok->size(), 4u);
  EXPECT_DOUBLE_EQ(*(*ok)[0].at, 1.5);
  EXPECT_EQ((*ok)[1].text, "s") << "key names as the window has them";
  EXPECT_EQ((*ok)[2].text, "left shift");
}

TEST(Script, DrivesInputInScreenCoordinates) {
  TestWorld w({.assetDir = Fixtures()});
  w.OpenSceneFile("scenes/Start.json");
  auto* watcher = w.Get<InputWatcher>("Watcher");
  // Script y runs down from the top; screen y runs up from the bottom.
  ASSERT_TRUE(w.PlayScript("tap 100 200\nwait 0.5\ndrag 0 1920 1080 0 0.5\nkey S\nswipe left\n", 0.2));
  // Checked before indexing, so a short list ends the test instead of reading past its end.
  ASSERT_GE(watcher->seen.size(), 5u);
  // On the 1920-high screen, script y 200 becomes 1920 - 200 = 1720.
  EXPECT_EQ(watcher->seen[0], "down 100,1720");
  EXPECT_EQ(watcher->seen[1], "up 100,1720");
  // The drag starts at script y 1920, the bottom edge, which is 0 for the input, and ends at
  // script y 0, which is 1920.
  EXPECT_EQ(watcher->seen[2], "down 0,0");
  EXPECT_EQ(watcher->seen[3], "up 1080,1920");
  EXPECT_EQ(watcher->seen[4], "key s");
  // Two notes each for the tap, the drag and the swipe, plus one for the key. The whole list is
  // printed if the count is off.
  ASSERT_EQ(watcher->seen.size(), 7u) << ::testing::PrintToString(watcher->seen);
  // The swipe starts at x = 540 and ends at 162, a distance of 378 pixels or 35% of the width. The
  // note before this one is its press.
  EXPECT_EQ(watcher->seen[6], "up 162,960");  // a left swipe from the centre
}

TEST(Runner, HeadlessRunWritesTheReport) {
  TempDir dir;
  auto script = dir.path() / "play.txt";
  std::ofstream(script) << "tap 540 960\nkey s\nwait 0.5\n";
  RunOptions o = ScriptedRun(dir, script);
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
  EXPECT_EQ(r["script"]["failures"], Json::array());
  EXPECT_GT(r["frames"].get<int>(), 100);  // the script, then two seconds more
  EXPECT_EQ(r["objects"], Json::parse(R"([{"path": "Watcher", "active": true, "position": [0, 0, 0]},
                                          {"path": "Label", "active": true, "position": [0, 0, 0]},
                                          {"path": "Hidden", "active": false, "position": [0, 0, 0]}])"));
  EXPECT_EQ(r["vibrations"], Json::array());
  EXPECT_TRUE(r["analytics"].is_array());
  EXPECT_TRUE(r["log"].is_array());

  // The stored values are there for the next run; strings that are not UTF-8 come out escaped.
  {
    PrefStore store(o.dataDir / "prefs.db");
    store.SetString("name", "ok\xff\xc3(\xed\xa0\x80\xf4\x90\x80\x80");
    store.SetString("caf\xe9", "caf\xc3\xa9");
  }
  o.script.reset();
  o.seconds = 0.1;
  o.scene = "Next";
  o.reportObjects = "Ne";
  EXPECT_EQ(RunGame(o), 0);
  std::ifstream again(*o.report);
  Json r2 = Json::parse(again);
  EXPECT_EQ(r2["scene"]["name"], "Next");
  EXPECT_EQ(r2["prefs"]["taps"], 1);
  EXPECT_EQ(r2["prefs"]["name"], "ok\\xff\\xc3(\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80");
  EXPECT_EQ(r2["prefs"]["caf\\xe9"], "caf\xc3\xa9");
  EXPECT_EQ(r2["objects"], Json::parse(R"([{"path": "Next", "active": true, "position": [0, 0, 0]}])"));
}

// A script line that cannot act fails the run, named in the report and the log: bad lines stop
// the script before it plays; a click on no live control fails where it is played.
TEST(Runner, ScriptFailuresAreReportedWithTheirLines) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::pair<int, std::string>> failures;  // line, part of the error
    bool played;
  };
  const Case cases[] = {
      {"clicks",
       "click Canvas/Press\nwait 0.2\nclick Canvas/Nowhere\nclick Canvas/Off\nclick Canvas/Locked\n"
       "click Canvas/Picture\nclick Canvas/Under\nwait 0.2\n",
       {{3, "no object at \"Canvas/Nowhere\""},
        {4, "\"Canvas/Off\" is not active"},
        {5, "\"Canvas/Locked\" is not interactable"},
        {6, "\"Canvas/Picture\" is no control"},
        {7, "\"Canvas/Under\" is covered by \"Canvas/Cover\""}},
       true},
      {"bad lines",
       "click Canvas/Press\nkey S\nkey Hyper\ntap 2000 0\n",
       {{3, "no key"}, {4, "off the"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::ofstream(dir.path() / "s.txt") << c.script;
    RunOptions o;
    o.headless = true;
    o.assetDir = Fixtures();
    o.dataDir = dir.path() / "data";
    o.scene = "scenes/Controls.json";
    o.script = dir.path() / "s.txt";
    o.report = dir.path() / "report.json";
    // The log history outlives a run, so without this an error from the previous case could
    // satisfy the search below.
    Log::ClearHistory();
    EXPECT_EQ(RunGame(o), 1) << "a failed line is never a success";
    std::ifstream in(*o.report);
    Json r = Json::parse(in);
    const Json& failures = r["script"]["failures"];
    ASSERT_EQ(failures.size(), c.failures.size()) << failures.dump(1);
    for (size_t i = 0; i < c.failures.size(); ++i) {
      EXPECT_EQ(failures[i]["line"], c.failures[i].first);
      std::string error = failures[i]["error"].get<std::string>();
      EXPECT_NE(error.find(c.failures[i].second), std::string::npos) << error;
      // One error-level entry must hold both the message and the line number; finding them in
      // separate entries does not count.
      bool logged = false;
      for (auto& l : Log::History())
        logged |= l.level == LogLevel::Error && l.text.find(error) != std::string::npos &&
                  l.text.find(std::to_string(c.failures[i].first)) != std::string::npos;
      EXPECT_TRUE(logged) << error;
    }
    EXPECT_EQ(r["script"]["finished"].get<bool>(), c.played);
    // The label changes to "pressed" when the click on Canvas/Press acts, so it shows whether the
    // script was played at all.
    bool pressed = false;
    for (auto& t : r["texts"]) pressed |= t["text"] == "pressed";
    EXPECT_EQ(pressed, c.played) << "the good click acts only in a script that plays";
  }
}

// The report lists each time-scale change at the game time it took effect, so a script's
// game-time moments can be read as the player's seconds.
TEST(Runner, ReportListsTheTimeScaleChanges) {
  TempDir dir;
  auto script = dir.path() / "play.txt";
  std::ofstream(script) << "wait 1\nkey h\nwait 1\n";
  RunOptions o = ScriptedRun(dir, script);
  ASSERT_EQ(RunGame(o), 0);
  Json r = Json::parse(std::ifstream(*o.report));
  ASSERT_EQ(r["timeScale"].size(), 2u) << r["timeScale"].dump();
  EXPECT_EQ(r["timeScale"][0], Json::parse(R"({"gameTime": 0.0, "scale": 1.0})"));
  EXPECT_NEAR(r["timeScale"][1]["gameTime"].get<double>(), 1.0, 0.05);
  EXPECT_EQ(r["timeScale"][1]["scale"], 0.5);
  // The second game second took two of the player's, and the two settling seconds one more.
  EXPECT_NEAR(r["realTime"].get<double>() - r["gameTime"].get<double>(), 2.0, 0.1);
}

// A front end that owns the loop (the web page) steps a GameRun itself: the script plays, the
// run settles two seconds after it, and the report carries the front end's own members.
TEST(Runner, AGameRunSteppedByItsCallerPlaysTheScriptAndReports) {
  TempDir dir;
  auto script = dir.path() / "play.txt";
  std::ofstream(script) << "tap 540 960\nwait 0.5\n";
  RunOptions o = ScriptedRun(dir, script);
  o.headless = false;  // stepped by its caller, as a front end does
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
  EXPECT_EQ(r["script"]["failures"], Json::array());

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
  // The options name no scene, so the run takes its scene from this list, and that scene uses a
  // component type that does not exist.
  std::ofstream(dir.path() / "assets/build.json") << R"({"scenes": ["scenes/Broken.json"]})";
  std::ofstream(dir.path() / "assets/scenes/Broken.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
  RunOptions o;
  o.headless = true;
  o.assetDir = dir.path() / "assets";
  o.dataDir = dir.path() / "data";
  Log::ClearHistory();
  EXPECT_EQ(RunGame(o), 1);
  // The exit code alone does not say what broke; the log must name both the scene file and the
  // object.
  bool named = false;
  for (auto& l : Log::History())
    named |= l.text.find("scenes/Broken.json: object \"A\"") != std::string::npos;
  EXPECT_TRUE(named);
}

// --watch: an edit of the open scene's template reopens the scene with the camera where it
// was; a broken edit keeps the last good scene and shows its error until an edit that builds.
TEST(Runner, WatchReopensTheSceneOnAnEditAndKeepsTheLastGoodOneOnABrokenEdit) {
  TempDir dir;
  auto assets = dir.path() / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::filesystem::create_directories(assets / "prefabs");
  std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/Board.json"]})";
  auto write = [&](const char* file, const std::string& text) { std::ofstream(assets / file) << text; };
  const std::string scene = R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "fieldOfView": 40}]},
    {"template": "prefabs/Block.json", "name": "Block"}]})";
  auto block = [](const std::string& label) {
    return R"({"root": {"name": "Block", "components": [{"type": "Text", "text": ")" + label + R"("}]}})";
  };
  write("scenes/Board.json", scene);
  write("prefabs/Block.json", block("one"));
  RunOptions o;
  o.assetDir = assets;
  o.dataDir = dir.path() / "data";
  o.watch = true;
  GameRun run(o);
  ASSERT_TRUE(run.Start(false));
  World& world = run.world();
  auto frames = [&](double seconds) {
    for (double t = 0; t < seconds; t += world.frameTime()) run.Frame(world.frameTime());
  };
  auto shown = [&](const char* path) {
    Object* o = world.Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : std::string("(none)");
  };
  frames(0.5);
  EXPECT_EQ(shown("Block"), "one");
  world.Find("Camera")->transform().SetLocalPosition({1, 2, 3});  // where the designer looks from

  write("prefabs/Block.json", block("two"));
  frames(0.5);
  EXPECT_EQ(shown("Block"), "two");
  EXPECT_EQ(world.Find("Camera")->transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(shown("WatchError/Message"), "(none)");

  struct Broken {
    const char* file;
    std::string text;
    const char* error;
  };
  const Broken broken[] = {
      {"scenes/Board.json", "{\"objects\": [", "scenes/Board.json: not valid JSON"},
      {"prefabs/Block.json", R"({"root": {"name": "Block", "components": [{"type": "Nope"}]}})", "Nope"},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.file);
    write(b.file, b.text);
    frames(0.5);
    EXPECT_EQ(shown("Block"), "two") << "the last good scene stays";
    EXPECT_NE(shown("WatchError/Message").find(b.error), std::string::npos) << shown("WatchError/Message");
    // Game code instantiating the template meanwhile gets the last good one too.
    auto kept = Assets::Load<Template>("prefabs/Block.json");
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->root().dump().find("two"), std::string::npos);
    write("scenes/Board.json", scene);
    write("prefabs/Block.json", block("two"));
    frames(0.5);
  }
  write("prefabs/Block.json", block("three"));
  frames(0.5);
  EXPECT_EQ(shown("Block"), "three");
  EXPECT_EQ(shown("WatchError/Message"), "(none)") << "a good edit takes the error away";
  EXPECT_EQ(world.Find("Camera")->GetComponent<Camera>()->fieldOfView, 40);
  run.Finish(0);
}

}  // namespace
}  // namespace ampere::testing
