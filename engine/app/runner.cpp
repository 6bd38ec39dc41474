/*
 * Plays one run of the game, then writes its JSON report and settles the exit code. RunGame
 * chooses window or headless, then takes a GameRun through Start, a Frame per step and Finish;
 * Start makes the world the other two dereference, so it has to come first. Hooks from other
 * modules sit in one process-wide HookState and must be added before RunGame reads them. Script
 * results, time scale changes and the world's state come together in Finish, which hands them to
 * WriteReport.
 */
#include "engine/app/runner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/app/application.h"
#include "engine/app/scene_watch.h"
#include "engine/app/script.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_system.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/text.h"

namespace ampere {
namespace {
struct HookState {
  std::vector<RunHooks::Startup> startups;
  std::vector<std::pair<std::string, RunHooks::ReportSection>> sections;
  RunHooks::Frontend frontend;
};
// Built on first use, so a hook added during another file's static initialisation finds the lists
// already constructed.
HookState& H() {
  static HookState h;
  return h;
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// An inactive object ends the walk, so nothing below it is listed either; CollectObjects, by
// contrast, goes on through inactive ones.
void CollectTexts(const Object& o, Json& out) {
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<const Text*>(c.get()); t && t->isActiveAndEnabled())
      out.push_back(Json::object({{"path", o.Path()}, {"text", t->text}}));
  for (auto* child : o.transform().children()) CollectTexts(child->object(), out);
}

Json ScriptSection(bool finished, const std::vector<ScriptFailure>& failures) {
  Json list = Json::array();
  for (auto& f : failures)
    list.push_back(Json::object({{"line", f.line}, {"command", f.command}, {"error", f.error}}));
  return Json::object({{"finished", finished}, {"failures", std::move(list)}});
}

// Rounds to three decimals: 1.23456 becomes 1234.56, then 1235, then 1.235. A small negative such
// as -0.0004 rounds to minus zero, which equals 0 and so is swapped for plain 0.0.
double Rounded(float v) {
  double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;  // no "-0"
}

// The prefix is compared as plain text, so "Pop" also takes in a path starting "Popup". Children
// are visited even when their parent does not match, because a long prefix may match only further
// down.
void CollectObjects(const Object& o, const std::string& prefix, Json& out) {
  std::string path = o.Path();
  if (path.compare(0, prefix.size(), prefix) == 0) {
    Vec3 p = o.transform().position();
    out.push_back(Json::object({{"path", path},
                                {"active", o.activeInHierarchy()},
                                {"position", Json::array({Rounded(p.x), Rounded(p.y), Rounded(p.z)})}}));
  }
  for (auto* child : o.transform().children()) CollectObjects(child->object(), prefix, out);
}
}  // namespace

Json ObjectsSection(World& world, const std::string& pathPrefix) {
  Json out = Json::array();
  for (Scene* s : {&world.activeScene(), &world.persistentScene()})
    for (Object* root : s->roots()) CollectObjects(*root, pathPrefix, out);
  return out;
}

bool ParseFps(const std::string& text, int& fps, std::string& error) {
  int n = 0;
  // from_chars stops at the first character that is not part of the number, so `p` must have
  // reached the end: "60fps" stops after 60 and is refused. A number too big for int sets `ec`. On
  // failure `fps` keeps its old value.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || p != text.data() + text.size() || n < 10 || n > 1000) {
    error = "--fps needs a whole number of frames per second from 10 to 1000, not \"" + text + "\"";
    return false;
  }
  fps = n;
  return true;
}

// A variable that is set but empty is treated as unset. With neither variable usable, the data
// goes in a folder under the current directory.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "ampere";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "ampere";
  return std::filesystem::current_path() / "ampere-data";
}

void RunHooks::AddStartup(Startup hook) { H().startups.push_back(std::move(hook)); }
void RunHooks::AddReportSection(const std::string& name, ReportSection section) {
  // Sections stay in the order they were added, duplicates included. BuildReport assigns them by
  // name in that order, which is how a later one replaces an earlier one.
  H().sections.emplace_back(name, std::move(section));
}
void RunHooks::SetWindowFrontend(Frontend frontend) { H().frontend = std::move(frontend); }
bool RunHooks::hasWindowFrontend() { return static_cast<bool>(H().frontend); }
const std::vector<RunHooks::Startup>& RunHooks::startups() { return H().startups; }
const std::vector<std::pair<std::string, RunHooks::ReportSection>>& RunHooks::reportSections() {
  return H().sections;
}
const RunHooks::Frontend& RunHooks::windowFrontend() { return H().frontend; }

Json BuildReport(World& world) {
  Json r = Json::object();
  Scene& scene = world.activeScene();
  r["scene"] = Json::object({{"name", scene.name()}, {"buildIndex", scene.buildIndex()}});
  r["frames"] = world.frameCount();
  r["gameTime"] = world.time();
  r["realTime"] = world.unscaledTime();
  Json prefs = Json::object();
  // A world without a preference store still gets a "prefs" member, an empty object.
  if (PrefStore* store = PrefsSystem::StoreOf(world)) {
    // The entries come sorted and unique: appended as they are, where a lookup per key would make
    // a big store's report quadratic. Keys and strings may be any bytes.
    auto& members = static_cast<Json::object_t::Container&>(prefs.get_ref<Json::object_t&>());
    std::vector<PrefEntry> entries = store->All();
    members.reserve(entries.size());
    for (auto& e : entries) {
      Json value;
      switch (e.type) {
        case PrefType::Int: value = e.intValue; break;
        case PrefType::Float: value = e.floatValue; break;
        case PrefType::String: value = Utf8OrEscaped(e.stringValue); break;
      }
      members.emplace_back(Utf8OrEscaped(e.key), std::move(value));
    }
  }
  r["prefs"] = std::move(prefs);
  // Keeps the member present when no hooked section supplies it; a section of that name replaces
  // the empty array below.
  r["analytics"] = Json::array();
  Json texts = Json::array();
  for (Scene* s : {&world.activeScene(), &world.persistentScene()})
    for (Object* root : s->roots()) CollectTexts(*root, texts);
  r["texts"] = std::move(texts);
  for (auto& [name, section] : RunHooks::reportSections()) r[name] = section(world);
  // The log is gathered after the hooked sections have run, so lines they write are included. It
  // also means a section named "log" would be overwritten here.
  Json log = Json::array();
  for (auto& line : Log::History())
    log.push_back(Json::object({{"level", LogLevelName(line.level)}, {"text", line.text}}));
  r["log"] = std::move(log);
  return r;
}

// Members of `extra` replace members of the same name from BuildReport.
bool WriteReport(World& world, const std::filesystem::path& file, const Json& extra, std::string& error) {
  Json r = BuildReport(world);
  for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
  // Written beside the target and renamed, so a reader never sees half a report.
  auto tmp = file;
  // Appended to the full name, report.json giving report.json.tmp, so both files share a directory
  // and the rename does not cross file systems.
  tmp += ".tmp";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(tmp);
    if (!out) {
      error = "cannot write the report " + file.string();
      return false;
    }
    // Log lines and texts may hold bytes that are not UTF-8 too: replaced, never a throw.
    out << r.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    // Flushing here brings out a write error, such as a full disk, that the destructor would
    // swallow.
    if (!out.flush()) {
      error = "cannot write the report " + file.string();
      return false;
    }
  }
  // With an error code passed in, rename reports failure through it instead of throwing.
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    error = "cannot write the report " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Members are destroyed in reverse order, so `watch` and `player`, both built on the world, go
// before it. Keep `world` declared ahead of them.
struct GameRun::Impl {
  RunOptions options;
  std::unique_ptr<World> world;
  std::optional<ScriptPlayer> player;
  std::vector<ScriptFailure> badLines;
  std::optional<SceneWatch> watch;
  // The unscaled time at which a run with a finished script may stop; negative until Settled first
  // sees the script finished.
  double settle = -1;
  // Each change of the time scale, at the game time it took effect: a reader of the script's
  // game-time moments (the level report) turns them into the player's seconds with it.
  Json timeScales = Json::array();
  // Starts at -1 so that the first frame sees an ordinary scale such as 1 as a change and records
  // it.
  float lastScale = -1;
};

GameRun::GameRun(const RunOptions& options) : impl_(std::make_unique<Impl>()) { impl_->options = options; }
// Defined here because unique_ptr needs the complete Impl to delete it.
GameRun::~GameRun() = default;
// Valid only once Start has made the world.
World& GameRun::world() { return *impl_->world; }
bool GameRun::playable() const { return impl_->badLines.empty(); }
bool GameRun::hasScript() const { return impl_->player.has_value(); }
bool GameRun::scriptFinished() const { return impl_->player && impl_->player->finished(); }

// Returns false when the scene list, a startup hook or the first scene fails. A script with bad
// lines still returns true: playable() then turns false, so no frame runs but Finish can report
// the failures.
bool GameRun::Start(bool windowed) {
  const RunOptions& options = impl_->options;
  // Any other level, "info" included, leaves the sink as it is.
  if (options.logLevel == "debug") Log::SetSinkLevel(LogLevel::Debug);
  if (options.logLevel == "warning") Log::SetSinkLevel(LogLevel::Warning);
  if (options.logLevel == "error") Log::SetSinkLevel(LogLevel::Error);
  Application::SetHeadless(!windowed);

  WorldConfig config;
  config.assetDir = options.assetDir;
  config.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  config.seed = options.seed;
  impl_->world = std::make_unique<World>(config);
  World& world = *impl_->world;
  world.SetFixedFrameRate(options.fps);
  Log::Info(Str("data directory: ", world.dataDir().string()));

  std::string error;
  if (!SceneLoader::Of(world).LoadSceneList(&error)) return false;
  if (SceneLoader::Of(world).sceneCount() == 0) {
    Log::Error("build.json: the scene list is empty");
    return false;
  }
  for (auto& hook : RunHooks::startups())
    if (!hook(world, options)) return false;

  bool opened;
  // A scene found in the list opens with its build index; anything else is taken as a path under
  // the asset directory and opens with index -1. With no scene asked for, entry 0 opens, which
  // exists because an empty list was refused above.
  if (!options.scene.empty()) {
    int index = SceneLoader::Of(world).BuildIndexOf(options.scene);
    opened = index >= 0 ? SceneLoader::Of(world).OpenSceneNow(
                              world.assetDir() / SceneLoader::Of(world).sceneList()[index], index, &error)
                        : SceneLoader::Of(world).OpenSceneNow(world.assetDir() / options.scene, -1, &error);
  } else {
    opened = SceneLoader::Of(world).OpenSceneNow(world.assetDir() / SceneLoader::Of(world).sceneList()[0], 0,
                                                 &error);
  }
  if (!opened) return false;
  if (options.watch) {
    impl_->watch.emplace(world);
    impl_->watch->CheckNow();  // the files as they are now
  }

  if (options.script) {
    std::ifstream in(*options.script);
    std::stringstream text;
    text << in.rdbuf();
    ParsedScript parsed = ParseScript(text.str());
    impl_->badLines = std::move(parsed.failures);
    for (auto& f : impl_->badLines) Log::Error(Str(options.script->string(), ":", f.line, ": ", f.error));
    // A script with a line that cannot act is not played at all: half a script proves nothing.
    if (impl_->badLines.empty()) impl_->player.emplace(world, std::move(parsed.commands));
  }
  return true;
}

// The script acts before the step, so its commands take effect in the same frame. The time scale
// is compared between the two: a change made by the script is stamped with this frame's starting
// time, one made during the step with the next frame's.
void GameRun::Frame(double dt) {
  if (impl_->watch) impl_->watch->Poll(dt);  // between frames: no game code is running
  if (impl_->player) impl_->player->Update();
  World& world = *impl_->world;
  if (world.timeScale() != impl_->lastScale) {
    impl_->lastScale = world.timeScale();
    impl_->timeScales.push_back(
        Json::object({{"gameTime", world.time()}, {"scale", Rounded(impl_->lastScale)}}));
  }
  world.Step(dt);
}

bool GameRun::Settled() {
  // Without --seconds, a script runs to its end and two seconds on.
  if (!scriptFinished() || impl_->options.seconds) return false;
  World& world = *impl_->world;
  // Set once, on the first call after the script ends: finished at 12.5 s, the run stops at 14.5
  // s. Unscaled time keeps a slowed game from stretching the wait.
  if (impl_->settle < 0) impl_->settle = world.unscaledTime() + 2.0;
  return world.unscaledTime() >= impl_->settle;
}

// The last rule to apply wins: a script failure gives 1, a non-zero quit code from the world
// replaces that, and a report that cannot be written gives 1 again.
int GameRun::Finish(int code) {
  World& world = *impl_->world;
  const RunOptions& options = impl_->options;
  auto& player = impl_->player;
  if (!playable() || (player && player->failures() > 0)) code = 1;
  if (world.quitCode() != 0) code = world.quitCode();
  // Sent before the report is built, so what quit listeners log can still appear in it.
  world.NotifyQuit();

  if (options.report) {
    std::string error;
    Json extra = Json::object();
    if (options.script) {
      // A script refused for bad lines has no player, so the parse failures are listed and
      // "finished" is false.
      const auto& failures = player ? player->failureList() : impl_->badLines;
      extra["script"] = ScriptSection(player && player->finished(), failures);
    }
    extra["objects"] = ObjectsSection(world, options.reportObjects);
    extra["fps"] = options.fps;
    extra["timeScale"] = impl_->timeScales;
    // Merged last, so a key such as "fps" in it replaces the one set above.
    for (auto& [key, value] : extraReport.items()) extra[key] = value;
    if (!WriteReport(world, *options.report, extra, error)) {
      Log::Error(error);
      code = 1;
    }
  }
  return code;
}

int RunGame(const RunOptions& options) {
  // A screenshot request selects the window front end even without a display.
  bool window = !options.headless && RunHooks::hasWindowFrontend() && (HasDisplay() || options.screenshot);
  if (!options.headless && !window)
    Log::Info(RunHooks::hasWindowFrontend() ? "no display: running headless"
                                            : "this build has no window: running headless");

  GameRun run(options);
  // Finish is skipped here, so a failed start sends no quit notice and writes no report.
  if (!run.Start(window)) return 1;
  World& world = run.world();
  auto frame = [&](double dt) { run.Frame(dt); };

  int code = 0;
  if (run.playable() && window) {
    code = RunHooks::windowFrontend()(world, options, frame);
  } else if (run.playable()) {
    // Headless: fixed frames. Without --seconds, run a script to its end and two seconds on,
    // or three seconds when there is no script.
    double limit = options.seconds.value_or(run.hasScript() ? 24 * 3600.0 : 3.0);
    // The tiny slack absorbs rounding in summed frame times. At 60 fps, 180 frames may add up to
    // slightly under 3 s, and without it a 181st would run.
    while (!world.quitRequested() && world.unscaledTime() + 1e-9 < limit) {
      frame(world.frameTime());
      if (run.Settled()) break;
    }
    // Applies to window runs too, and also when the game quits before its script ends. A script
    // with bad lines never reaches this, since it has no player.
    if (run.hasScript() && !run.scriptFinished()) {
      Log::Error("the script did not finish in the time given");
      code = 1;
    }
  }
  return run.Finish(code);
}

}  // namespace ampere
