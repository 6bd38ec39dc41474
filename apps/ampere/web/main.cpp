// ampere as a web page: the page (shell.html) mounts the saved data, waits for the player's tap
// and calls main with the command line it made from its address. The browser owns the loop, so
// the game plays one frame per animation frame and hands control back.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apps/ampere/command_line.h"
#include "engine/app/runner.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_system.h"
#include "engine/render/window.h"

namespace ampere {
namespace {

// JavaScript inside: clang-format would split its operators.
// clang-format off
// The page's side (shell.html defines window.Ampere).
EM_JS(void, PageFirstFrame, (), { Ampere.onFirstFrame(); });
EM_JS(void, PageFrames, (int steps), { Ampere.frames += steps; });
EM_JS(void, PagePersist, (), { Ampere.persist(); });
EM_JS(void, PageFinished, (int code), { Ampere.onFinished(code); });
// clang-format on

struct WebRun {
  RunOptions options;
  std::unique_ptr<GameRun> run;
  std::unique_ptr<Window> window;
  double lastNow = 0;
  bool firstFrameDrawn = false;
  unsigned long long persistedCommits = 0;
  std::vector<double> frameMs;  // each animation frame's own work: input, its steps and drawing
  static constexpr size_t kFramesMeasured = 20000;  // the first five minutes or so
  // A scripted run's frames per animation frame: as many as fit in about half of a phone's
  // frame, so the page stays responsive while it plays several times faster than real time.
  static constexpr int kScriptFramesPerDraw = 12;
  static constexpr double kScriptStepBudgetMs = 8;
};

void Persist(WebRun& web, bool force) {
  PrefStore* store = PrefsSystem::StoreOf(web.run->world());
  unsigned long long commits = store ? store->commitCount() : 0;
  if (!force && commits == web.persistedCommits) return;
  web.persistedCommits = commits;
  PagePersist();
}

Json FrameFigures(const WebRun& web) {
  Json figures = Json::object({{"frames", web.frameMs.size()}});
  if (web.frameMs.empty()) return figures;
  std::vector<double> sorted = web.frameMs;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double ms : sorted) sum += ms;
  figures["meanMs"] = sum / static_cast<double>(sorted.size());
  figures["medianMs"] = sorted[sorted.size() / 2];
  figures["p95Ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
  return figures;
}

void Stop(WebRun& web, int code) {
  emscripten_cancel_main_loop();
  web.run->extraReport["web"] = Json::object({{"frameWork", FrameFigures(web)}});
  code = web.run->Finish(code);
  Persist(web, true);
  PageFinished(code);
}

// Whether the run has reached its end: the script settled, or the set length played.
bool Ended(WebRun& web) {
  World& world = web.run->world();
  return web.run->Settled() || (web.options.seconds && world.unscaledTime() + 1e-9 >= *web.options.seconds);
}

void Tick(void* arg) {
  WebRun& web = *static_cast<WebRun*>(arg);
  World& world = web.run->world();
  double start = emscripten_get_now();
  if (!web.window->PollEvents(world)) return Stop(web, 0);
  // An automation run (a script, or a set length) steps by the fixed frame time, as the
  // headless runner does, so it plays the same game as on the desktop whatever the machine's
  // speed; a player's run follows the clock. A script brings its own input, so it does not
  // wait for the screen: several of its frames play per animation frame, drawn once. A set
  // length without a script takes a finger's input, one frame per animation frame.
  bool fixed = web.run->hasScript() || web.options.seconds;
  int steps = 0;
  do {
    double dt = fixed ? world.frameTime() : std::min(0.1, (start - web.lastNow) / 1000.0);
    web.run->Frame(dt);
    ++steps;
    if (world.quitRequested()) break;
    if (Ended(web)) break;
  } while (web.run->hasScript() && steps < WebRun::kScriptFramesPerDraw &&
           emscripten_get_now() - start < WebRun::kScriptStepBudgetMs);
  web.lastNow = start;
  PageFrames(steps);
  web.window->Render(world);
  if (web.frameMs.size() < WebRun::kFramesMeasured) web.frameMs.push_back(emscripten_get_now() - start);
  if (!web.firstFrameDrawn) {
    web.firstFrameDrawn = true;
    PageFirstFrame();
  }
  Persist(web, false);
  if (world.quitRequested()) return Stop(web, 0);
  if (Ended(web)) return Stop(web, web.run->hasScript() && !web.run->scriptFinished() ? 1 : 0);
}

}  // namespace
}  // namespace ampere

int main(int argc, char** argv) {
  using namespace ampere;
  auto* web = new WebRun();  // lives as long as the page
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  if (ParseCommandLine(args, web->options, error) != ParseResult::Run) {
    Log::Error("the page's address asks for something the game cannot do: " + error);
    PageFinished(2);
    return 2;
  }
  // The page mounts the browser's persistent storage here before the game starts.
  web->options.dataDir = "/data";
  web->run = std::make_unique<GameRun>(web->options);
  if (!web->run->Start(true)) {
    PageFinished(1);
    return 1;
  }
  WindowOptions wo;
  wo.width = web->options.width;
  wo.height = web->options.height;
  web->window = Window::Open(wo, &error);
  if (!web->window) {
    Log::Error("cannot draw in this browser: " + error);
    PageFinished(3);
    return 3;
  }
  if (!web->run->playable()) {
    Stop(*web, 1);
    return 1;
  }
  web->lastNow = emscripten_get_now();
  emscripten_set_main_loop_arg(Tick, web, 0, 1);
  return 0;
}
