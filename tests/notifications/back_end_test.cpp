/*
 * Runs the notification manager with its Android platform against the fixture's recording service.
 * Initialize asks for permission if needed, waits for the answer, and then schedules the
 * configured reminders, whose texts are localised on the way. The tests follow that path from both
 * ends: the events reported to the game, and the requests and channels that reach the service.
 * Documents, stored values and service answers must be in place before start-up, since that is
 * when they are used.
 */
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "tests/notifications/notification_fixture.h"

namespace notifications_test {
namespace {

TEST_F(NotificationTest, PermissionAlreadyGrantedFinishesInTheSameCall) {
  WriteConfig({Reminder("a", "", 600)});
  // The launch notification is set before the world exists, so that start-up finds it as if the
  // player had tapped it.
  service.SetLaunch(ampere::ArrivedNotification{12, ""});
  MakeWorld();
  ASSERT_TRUE(LocalNotifications::Initialize());
  auto* android = static_cast<AndroidNotificationPlatform*>(LocalNotifications::manager()->platform());
  EXPECT_TRUE(android->initialized());
  EXPECT_EQ(service.permissionRequests, 0);
  // The launch check ran before the scheduler set its callbacks: reported once, by id.
  int launches = 0;
  for (auto& e : events)
    if (e.params.front().second == "appOpenedFromNotification") {
      ++launches;
      EXPECT_EQ(e.params.back(), (std::pair<std::string, std::string>{"notificationId", "12"}));
    }
  EXPECT_EQ(launches, 1);
  EXPECT_EQ(PendingIds(), std::vector<std::string>{"a"});  // scheduled without waiting a frame
  ASSERT_EQ(service.channels.size(), 1u);
  EXPECT_EQ(service.channels[0].id, "default_channel");
  EXPECT_EQ(service.channels[0].name, "Default Channel");
  EXPECT_EQ(service.channels[0].description, "Generic notifications");
  EXPECT_EQ(service.channels[0].importance, 3);
}

// The wait counts real time, so slow motion does not stretch it.
TEST_F(NotificationTest, PermissionWaitIsRealTimeAndEndsAfterTenSeconds) {
  // Only a grant ends the wait early: a denial after 3 s still runs to 10 s. The slow-motion rows
  // show which clock counts: at a time scale of 0.2, ten seconds of scaled time would last 50 s of
  // unscaled time, far past doneBy.
  struct Case {
    const char* what;
    double answerAfter;  // negative: never answered
    bool grant;
    float timeScale;
    double notBefore, doneBy;
    const char* status;
  } cases[] = {
      {"answered after 3 s", 3, true, 1, 2.95, 3.05, "granted"},
      {"denied after 3 s", 3, false, 1, 9.95, 10.05, "denied"},
      {"no answer", -1, true, 1, 9.95, 10.05, "denied"},
      {"no answer, slow motion", -1, true, 0.2f, 9.95, 10.05, "denied"},
      {"answered after 3 s, slow motion", 3, true, 0.2f, 2.95, 3.05, "granted"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteConfig({Reminder("a", "", 600)});
    // The service and the event list outlive each world, so both are emptied here; otherwise
    // requests and events of the previous case would be counted again.
    service = {};
    service.SetNowMs(NotificationClock::UtcNowUnixMs());
    service.AnswerAfter(c.answerAfter, c.grant);
    events.clear();
    MakeWorld();
    world->world().SetTimeScale(c.timeScale);
    double t0 = world->world().unscaledTime();
    ASSERT_TRUE(LocalNotifications::Initialize());
    auto* android = static_cast<AndroidNotificationPlatform*>(LocalNotifications::manager()->platform());
    EXPECT_EQ(service.permissionRequests, 1);
    EXPECT_EQ(EventTypes(),
              (std::vector<std::string>{"androidNotificationPermissionRequested", "permissionStatus"}));
    EXPECT_EQ(events.back().params.back().second, "denied");  // before the user has answered

    EXPECT_TRUE(world->StepUntil([&] { return android->initialized(); }, 15));
    double took = world->world().unscaledTime() - t0;
    EXPECT_GE(took, c.notBefore);
    EXPECT_LE(took, c.doneBy);
    EXPECT_EQ(android->GetPermissionStatus(), c.status);
    world->StepFrames(1);
    // Sent whatever the answer; nothing before the wait ended.
    EXPECT_EQ(PendingIds(), std::vector<std::string>{"a"});
    world.reset();
  }
}

TEST_F(NotificationTest, IdentifierMapSurvivesAndSkipsMalformedPieces) {
  WriteConfig({});
  MakeWorld();
  // Of the six pieces three survive. b has no number, the third has no identifier, and d exceeds
  // the largest 32-bit int, 2147483647. A negative id such as e's is accepted. The string must be
  // stored before Start, which brings up the platform that parses it.
  ampere::Prefs::SetString("LN_ScheduledNotifications", "a=5;b=x;=7;c=9;d=99999999999;e=-2");
  auto& m = Start();
  auto* android = static_cast<AndroidNotificationPlatform*>(m.platform());
  EXPECT_EQ(android->scheduledNotifications(), (std::map<std::string, int>{{"a", 5}, {"c", 9}, {"e", -2}}));

  // An identifier never sent: still logged and reported, the service is not asked.
  events.clear();
  m.CancelNotification("never");
  EXPECT_TRUE(service.cancelledIds.empty());
  EXPECT_EQ(EventTypes(), std::vector<std::string>{"cancelled"});
  m.CancelNotification("c");
  EXPECT_EQ(service.cancelledIds, std::vector<int>{9});
  // The string is written again from the parsed map, so the malformed pieces disappear together
  // with c.
  EXPECT_EQ(ampere::Prefs::GetString("LN_ScheduledNotifications"), "a=5;e=-2");

  android->CancelAllNotifications();
  EXPECT_EQ(service.cancelAllCalls, 1);
  EXPECT_EQ(ampere::Prefs::GetString("LN_ScheduledNotifications"), "");
  m.ClearDeliveredNotifications();
  EXPECT_EQ(service.removeDisplayedCalls, 1);
}

TEST_F(NotificationTest, ScheduledTextsAreLocalisedAndCarryTheIdentifier) {
  WriteConfig({Reminder("chest", "", 90)});
  WriteResource("Notifications/NotificationLocalizationConfig",
                {{"type", "NotificationLocalizationConfig"},
                 {"entries",
                  {{{"key", "chest_title"}, {"language", "German"}, {"value", "Truhe bereit"}},
                   {{"key", "chest_title"}, {"language", "English"}, {"value", "Chest ready"}},
                   {{"key", "chest_body"}, {"language", "English"}, {"value", "Open it now"}}}}});
  MakeWorld();
  // The language is set first and the manager reset after it, so that the next lookup works with
  // German and not with a language chosen earlier.
  ampere::Application::SetSystemLanguageForTesting("de");
  LocalizationManager::Reset();
  Start();
  ASSERT_EQ(service.Pending().size(), 1u);
  auto& n = service.Pending()[0]->notification;
  EXPECT_EQ(n.title, "Truhe bereit");
  // chest_body has no German entry, so the text falls back to English while the title stays
  // German: the fallback is decided for each key, not for the whole notification.
  EXPECT_EQ(n.text, "Open it now");
  EXPECT_EQ(n.data, "chest");
  EXPECT_EQ(n.channelId, "default_channel");
  EXPECT_TRUE(
      world->Logged("[LocalNotifications] Android Scheduled: chest - fires in 90 seconds | Title: Truhe "
                    "bereit | Text: Open it now"));
}

}  // namespace
}  // namespace notifications_test
