// The ampere program's window: installed as the runner's front end whenever the engine is linked.
#include "engine/app/runner.h"
#include "engine/render/window.h"

namespace ampere {
namespace {

const bool installed = [] {
  RunHooks::SetWindowFrontend(
      [](World& world, const RunOptions& options, const std::function<void(double)>& frame) {
        WindowRunOptions w;
        w.window.width = options.width;
        w.window.height = options.height;
        if (options.screenshot) {
          w.screenshotPath = options.screenshot->string();
          w.screenshotAt = options.screenshotAt;
        }
        if (options.seconds) w.maxSeconds = *options.seconds;
        return RunInWindow(world, w, frame);
      });
  return true;
}();

}  // namespace
}  // namespace ampere
