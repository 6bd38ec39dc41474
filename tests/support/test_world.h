#pragma once
// The test harness every behaviour test uses: a fresh world with its own data directory (so a
// fresh store), scenes from files or strings, frame stepping, input in script coordinates
// (1080 x 1920, origin top left) and lookups by path.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/script.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_system.h"
#include "engine/serialize/scene_loader.h"

namespace ampere::testing {

// A directory removed when the test ends.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct TestWorldOptions {
  std::filesystem::path assetDir;  // empty: the project's assets/
  unsigned long long seed = 1;
  bool withStore = true;
  std::filesystem::path dataDir;  // empty: a fresh temporary directory
};

class TestWorld {
 public:
  explicit TestWorld(TestWorldOptions options = {});
  ~TestWorld();

  World& world() { return *world_; }
  World* operator->() { return world_.get(); }
  World& operator*() { return *world_; }
  PrefStore& prefs() { return *PrefsSystem::StoreOf(*world_); }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Opens a scene; fails the test (and returns false) when it does not load.
  bool OpenScene(const std::string& json, const std::string& label = "test.json");
  bool OpenSceneFile(const std::string& pathUnderAssets);
  // Loads the project's scene list (assets/build.json).
  bool UseSceneList();

  void StepFrames(int frames = 1) { world_->StepFrames(frames); }
  void StepSeconds(double seconds) { world_->StepSeconds(seconds); }
  // Steps frames until the condition holds or `maxSeconds` of unscaled time pass.
  bool StepUntil(const std::function<bool()>& condition, double maxSeconds = 10);

  Object* Find(const std::string& path) { return world_->Find(path); }
  template <class T>
  T* Get(const std::string& path) {
    Object* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // Input in script coordinates, each taking effect on the next frame.
  void Down(float x, float y);
  void Move(float x, float y);
  void Up();
  void Tap(float x, float y);  // press, one frame, release, one frame
  void Key(const std::string& name);  // down for one frame, then up
  // Plays a script (see engine/app/script.h) to its end, then `extraSeconds` more.
  bool PlayScript(const std::string& script, double extraSeconds = 0, double maxSeconds = 120);

  // Error lines logged since the world was made (or since ClearLog).
  std::vector<std::string> Errors() const;
  bool Logged(const std::string& fragment) const;
  void ClearLog() { Log::ClearHistory(); }

 private:
  std::unique_ptr<TempDir> temp_;
  std::filesystem::path dataDir_;
  std::unique_ptr<World> world_;
};

}  // namespace ampere::testing
