#pragma once
// A fresh store, a fixed clock in a fixed zone (UTC+1), the offline publisher SDK, and no
// native bridge, for every test of the player-info records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/player_info/ruvo_info_clock.h"
#include "game/player_info/ruvo_info_native_bridge.h"
#include "game/player_info/ruvo_info_service.h"
#include "services/publisher/offline_publisher_sdk.h"

namespace Korrin::ZelkPlugins {

class PlayerInfoTest : public ::testing::Test {
 protected:
  static constexpr int kOffsetMinutes = 60;

  void SetUp() override {
    ampere::Log::SetQuiet(true);
    ampere::Log::ClearHistory();
    root_ = std::filesystem::temp_directory_path() /
            ("ampere-playerinfo-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    RuvoInfoClock::SetUtcOffsetMinutes(kOffsetMinutes);
    SetLocal(2025, 3, 14, 10, 0);
    sdk_ = std::make_unique<ampere::services::OfflinePublisherSdk>();
    ampere::platform::PublisherSdk::SetCurrent(sdk_.get());
    OpenStore("a");
  }

  void TearDown() override {
    ampere::PrefStore::SetCurrent(nullptr);
    RuvoInfoService::ResetInstances();
    RuvoInfoNativeBridge::SetImpl(nullptr);
    ampere::platform::PublisherSdk::SetCurrent(nullptr);
    store_.reset();
    sdk_.reset();
    RuvoInfoClock::UseSystemTime();
    RuvoInfoClock::UseSystemTimeZone();
    std::filesystem::remove_all(root_);
  }

  // A store in its own data directory under the test's root; the records read it afresh.
  void OpenStore(const std::string& name) {
    ampere::PrefStore::SetCurrent(nullptr);
    store_.reset();
    store_ = std::make_unique<ampere::PrefStore>(root_ / name / "prefs.db");
    ampere::PrefStore::SetCurrent(store_.get());
    RuvoInfoService::ResetInstances();
  }

  // The records built again from the same store, as at the next start of the game.
  void Restart() { RuvoInfoService::ResetInstances(); }

  static long long LocalMillis(int y, int mo, int d, int h, int mi) {
    using namespace std::chrono;
    auto day = sys_days{year{y} / mo / d};
    return duration_cast<milliseconds>(day.time_since_epoch()).count() +
           (h * 60LL + mi - kOffsetMinutes) * 60000;
  }
  static void SetLocal(int y, int mo, int d, int h, int mi) {
    RuvoInfoClock::SetNow(LocalMillis(y, mo, d, h, mi));
  }

  static int LinesWith(ampere::LogLevel level, const std::string& text) {
    int n = 0;
    for (const auto& line : ampere::Log::History())
      if (line.level == level && line.text.find(text) != std::string::npos) ++n;
    return n;
  }

  std::filesystem::path root_;
  std::unique_ptr<ampere::PrefStore> store_;
  std::unique_ptr<ampere::services::OfflinePublisherSdk> sdk_;
};

}  // namespace Korrin::ZelkPlugins
