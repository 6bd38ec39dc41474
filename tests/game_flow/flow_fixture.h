#pragma once
// The shipped scene list played from the boot scene, with the offline publisher SDK (ready at
// once unless a test says otherwise) and a fresh store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/flow/plugin_script.h"
#include "game/flow/ui_manager.h"
#include "game/player_info/ruvo_info_service.h"
#include "game/publisher/admanager.h"
#include "game/publisher/zelk_manager.h"
#include "services/publisher/offline_publisher_sdk.h"
#include "tests/support/test_world.h"

namespace ampere::game {

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeSdk({}); }
  void TearDown() override {
    w_.reset();
    platform::PublisherSdk::SetCurrent(nullptr);
    sdk_.reset();
    Korrin::ZelkPlugins::RuvoInfoService::ResetInstances();
  }

  void MakeSdk(services::OfflineSdkConfig config) {
    platform::PublisherSdk::SetCurrent(nullptr);
    sdk_ = std::make_unique<services::OfflinePublisherSdk>(config);
    platform::PublisherSdk::SetCurrent(sdk_.get());
  }
  services::OfflineSdkConfig Config(bool rewardedReady = true, bool watched = true,
                                    bool interstitialReady = true) {
    services::OfflineSdkConfig c;
    c.readyDelaySeconds = 0.5;
    c.rewardedReady = rewardedReady;
    c.rewardedWatched = watched;
    c.interstitialReady = interstitialReady;
    return c;
  }

  testing::TestWorld& W() {
    if (!w_) {
      w_ = std::make_unique<testing::TestWorld>();
      w_->UseSceneList();
    }
    return *w_;
  }
  PrefStore& P() { return W().prefs(); }
  int Scene() { return W()->activeScene().buildIndex(); }
  UIManager& Ui() { return *UIManager::instance.get(); }

  // From the boot scene to the first frame of a level; false if that never happens.
  bool Boot() {
    W().OpenSceneFile("scenes/Boot.json");
    return NextLevel();
  }
  // Steps until a newly opened level scene has started (at most 10 s of game time).
  bool NextLevel() {
    // By handle: a new controller may reuse the old one's memory.
    Handle before = UIManager::instance ? UIManager::instance->handle() : Handle{};
    return W().StepUntil(
        [&] {
          UIManager* now = UIManager::instance.get();
          return now && !(now->handle() == before) && now->started();
        },
        10);
  }

  // The game flow's analytics (the notification system's left out) as "event param=value ..."
  // lines, from the `from`th recorded event on.
  std::vector<std::string> Events(size_t from = 0) {
    std::vector<std::string> out;
    auto& all = sdk_->analytics();
    for (size_t i = from; i < all.size(); ++i) {
      std::string line = all[i]["event"].get<std::string>();
      if (line == "notificationEvent") continue;
      for (auto it = all[i]["params"].begin(); it != all[i]["params"].end(); ++it)
        line += " " + it.key() + "=" + (it->is_string() ? it->get<std::string>() : it->dump());
      out.push_back(line);
    }
    return out;
  }
  size_t EventCount() { return sdk_->analytics().size(); }

  bool Active(const std::string& path) {
    Object* o = W().Find(path);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    auto* t = W().Get<Text>(path);
    return t ? t->text : "<none>";
  }

  std::unique_ptr<services::OfflinePublisherSdk> sdk_;
  std::unique_ptr<testing::TestWorld> w_;
};

}  // namespace ampere::game
