#pragma once
// A world on a frozen clock (Friday 14 March 2025, UTC+1) with the test notification service,
// notification documents written per test, and the analytics events collected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/serialize/json.h"
#include "game/notifications/Internal/android_notification_platform.h"
#include "game/notifications/Internal/config_loader.h"
#include "game/notifications/Internal/local_notification_manager.h"
#include "game/notifications/local_notifications.h"
#include "game/notifications/localization_manager.h"
#include "game/notifications/notification_analytics.h"
#include "game/notifications/notification_clock.h"
#include "services/notifications/test_notification_service.h"
#include "tests/support/test_world.h"

namespace notifications_test {

using namespace Olvane::GameServices::LocalNotificationSystem;
using ampere::Json;

inline DateTime At(int day, int hour, int minute = 0, int second = 0) {
  return DateTime::FromParts(2025, 3, day, hour, minute, second);
}

// One configured notification as a document entry.
inline Json Reminder(const std::string& id, const std::string& window = "", int fireInSeconds = 60,
                     int windowFull = 0, bool autoSchedule = true, const std::string& group = "",
                     int appRestart = 0) {
  return Json{{"identifier", id},
              {"titleKey", id + "_title"},
              {"descriptionKey", id + "_body"},
              {"fireInSeconds", fireInSeconds},
              {"autoSchedule", autoSchedule},
              {"timeWindowName", window},
              {"windowFullBehavior", windowFull},
              {"appRestartBehavior", appRestart},
              {"groupId", group}};
}

inline Json Window(const std::string& name, int start, int end, int max = 1, int weekdays = 0) {
  return Json{{"name", name},
              {"startHour", start},
              {"endHour", end},
              {"maxNotifications", max},
              {"weekdayOption", weekdays}};
}

class NotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NotificationClock::SetForTesting(At(14, 10), 60);
    service.SetNowMs(NotificationClock::UtcNowUnixMs());
    service.SetGranted(true);
    ampere::NotificationService::SetCurrent(&service);
    LocalNotificationManager::DebugLogsEnabled = false;
    NotificationAnalytics::SetSink([this](const NotificationAnalyticsEvent& e) { events.push_back(e); });
  }
  void TearDown() override {
    world.reset();
    ampere::NotificationService::SetCurrent(nullptr);
    NotificationAnalytics::SetSink(nullptr);
    NotificationClock::UseSystemClock();
    LocalizationManager::Reset();
    LocalNotificationManager::DebugLogsEnabled = false;
  }

  // Writes Resources/<path>.json in this test's asset folder.
  void WriteResource(const std::string& path, const Json& doc) {
    auto file = assets.path() / "Resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << doc.dump(2);
  }
  void WriteConfig(std::vector<Json> reminders, bool debugLogs = true) {
    WriteResource(
        "Notifications/NotificationConfig",
        {{"type", "NotificationConfig"}, {"debugLogsEnabled", debugLogs}, {"notifications", reminders}});
  }
  void WriteWindows(std::vector<Json> windows) {
    WriteResource("Notifications/NotificationTimeWindowConfig",
                  {{"type", "NotificationTimeWindowConfig"}, {"windows", windows}});
  }

  // A world on this test's assets, with the documents read again: on a fresh store, or on the
  // store of the previous world (the next run of the game).
  void MakeWorld(bool freshStore = true) {
    world.reset();  // worlds must end in the reverse order they began
    if (freshStore) data = std::make_unique<ampere::testing::TempDir>();
    world = std::make_unique<ampere::testing::TestWorld>(
        ampere::testing::TestWorldOptions{assets.path(), 1, true, data->path()});
    ConfigLoader::ReloadConfigs();
    LocalizationManager::Reset();
  }
  // Starts the system and lets its start-up routine finish.
  LocalNotificationManager& Start() {
    if (!world) MakeWorld();
    EXPECT_TRUE(LocalNotifications::Initialize());
    world->StepFrames(2);
    return *LocalNotifications::manager();
  }
  // The next run of the game: a new world on the same store; the phone's service stays.
  LocalNotificationManager& Restart() {
    MakeWorld(false);
    return Start();
  }

  std::vector<std::string> PendingIds() const {
    std::vector<std::string> out;
    for (auto* s : service.Pending()) out.push_back(s->notification.data);
    return out;
  }
  // Seconds from now to the fire time of the pending notification `id`; none when not pending.
  std::optional<int64_t> DelayOf(const std::string& id) const {
    for (auto* s : service.Pending())
      if (s->notification.data == id) return (s->notification.fireTimeUnixMs - service.nowMs()) / 1000;
    return std::nullopt;
  }
  std::vector<std::string> EventTypes() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.params.front().second);
    return out;
  }

  ampere::testing::TempDir assets;
  std::unique_ptr<ampere::testing::TempDir> data;
  ampere::TestNotificationService service;
  std::vector<NotificationAnalyticsEvent> events;
  std::unique_ptr<ampere::testing::TestWorld> world;
};

}  // namespace notifications_test
