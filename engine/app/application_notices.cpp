// Passes a world's application notices on to Application's listeners, and runs the hooks
// waiting for the first scene of the run once it has loaded.
#include "engine/app/application.h"
#include "engine/core/world.h"

namespace ampere {
namespace {

class ApplicationNotices final : public System {
 public:
  explicit ApplicationNotices(World& world) {
    world.AddSceneLoadedListener([this](Scene&) {
      if (firstSceneLoaded_) return;
      firstSceneLoaded_ = true;
      Application::RaiseFirstSceneLoaded();
    });
  }
  void OnNotice(Notice notice, bool value) override {
    switch (notice) {
      case Notice::Focus: Application::RaiseFocus(value); break;
      case Notice::Pause: Application::RaisePause(value); break;
      case Notice::Quit: Application::RaiseQuit(); break;
    }
  }

 private:
  bool firstSceneLoaded_ = false;
};

}  // namespace

AMPERE_SYSTEM(ApplicationNotices);

}  // namespace ampere
