/*
 * Sets up an engine world for one test and drives it frame by frame. The log history, application
 * state and caches are shared by the whole process, so the constructor resets them before it
 * creates the world. Down, Move and Up only queue events and need a step afterwards, while Tap,
 * Key and PlayScript step the world themselves.
 */
#include "tests/support/test_world.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <random>

#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/serialize/assets.h"
#include "engine/serialize/resources.h"
#include "engine/serialize/scene_loader.h"

namespace ampere::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  // The process id separates test programs running side by side, the counter separates directories
  // within one: process 41 gets ampere-test-41-0, then ampere-test-41-1.
  path_ = base / ("ampere-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code does not throw on a failed removal; an exception leaving a
  // destructor would end the program.
  std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld(TestWorldOptions options) {
  Log::SetQuiet(std::getenv("AMPERE_TEST_LOG") == nullptr);
  Log::ClearHistory();
  Application::ResetForTesting();
  Application::SetHeadless(true);
  Assets::ClearCache();
  Resources::ClearCache();
  // Without a store dataDir_ stays empty, even if the options name a directory. A directory given
  // by the caller is not held by temp_, so it survives this world and a later one can reopen it.
  if (options.withStore) {
    if (options.dataDir.empty()) {
      temp_ = std::make_unique<TempDir>();
      dataDir_ = temp_->path();
    } else {
      dataDir_ = options.dataDir;
    }
  }
  WorldConfig config;
  config.assetDir = options.assetDir;
  config.dataDir = dataDir_;
  config.seed = options.seed;
  world_ = std::make_unique<World>(config);
}

TestWorld::~TestWorld() {
  // The world goes first, so its objects are gone before the caches are emptied. temp_ is
  // destroyed after this body, so the directory outlives the world.
  world_.reset();
  Assets::ClearCache();
  Resources::ClearCache();
}

bool TestWorld::OpenScene(const std::string& json, const std::string& label) {
  std::string error;
  bool ok = SceneLoader::Of(*world_).OpenSceneFromString(json, label, &error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

bool TestWorld::OpenSceneFile(const std::string& path) {
  std::string error;
  int index = SceneLoader::Of(*world_).BuildIndexOf(std::filesystem::path(path).stem().string());
  bool ok = SceneLoader::Of(*world_).OpenSceneNow(world_->assetDir() / path, index, &error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

bool TestWorld::UseSceneList() {
  std::string error;
  bool ok = SceneLoader::Of(*world_).LoadSceneList(&error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

bool TestWorld::StepUntil(const std::function<bool()>& condition, double maxSeconds) {
  double end = world_->unscaledTime() + maxSeconds;
  // The condition is tested before the clock: one that already holds costs no frame, and the last
  // frame's result still counts.
  while (!condition()) {
    if (world_->unscaledTime() >= end) return false;
    world_->Step(world_->frameTime());
  }
  return true;
}

void TestWorld::Down(float x, float y) {
  Vec2 p = ScriptPlayer::ToScreen(*world_, {x, y});
  Input::Of(*world_).Queue({InputEvent::Kind::PointerMove, p});
  Input::Of(*world_).Queue({InputEvent::Kind::PointerDown, p});
}
void TestWorld::Move(float x, float y) {
  Input::Of(*world_).Queue({InputEvent::Kind::PointerMove, ScriptPlayer::ToScreen(*world_, {x, y})});
}
void TestWorld::Up() {
  // The position is read now, not when the event is handled, so step a frame between Move and Up.
  Input::Of(*world_).Queue({InputEvent::Kind::PointerUp, Vec2(Input::Of(*world_).mousePosition())});
}
void TestWorld::Tap(float x, float y) {
  Down(x, y);
  StepFrames(1);
  Up();
  StepFrames(1);
}
void TestWorld::Key(const std::string& name) {
  Input::Of(*world_).Queue({InputEvent::Kind::KeyDown, {}, name});
  StepFrames(1);
  Input::Of(*world_).Queue({InputEvent::Kind::KeyUp, {}, name});
  StepFrames(1);
}

bool TestWorld::PlayScript(const std::string& script, double extraSeconds, double maxSeconds) {
  std::string error;
  auto commands = ParseScript(script, "script", error);
  EXPECT_TRUE(commands.has_value()) << error;
  if (!commands) return false;
  ScriptPlayer player(*world_, std::move(*commands));
  double end = world_->unscaledTime() + maxSeconds;
  while (!player.finished() && world_->unscaledTime() < end) {
    // The player runs before the step, so input it queues is waiting when that frame begins.
    player.Update();
    world_->Step(world_->frameTime());
  }
  StepSeconds(extraSeconds);
  // Running out of time leaves the player unfinished and so returns false, as does a failed script
  // command.
  return player.finished() && player.failures() == 0;
}

std::vector<std::string> TestWorld::Errors() const {
  std::vector<std::string> out;
  for (auto& l : Log::History())
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

bool TestWorld::Logged(const std::string& fragment) const {
  for (auto& l : Log::History())
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace ampere::testing
