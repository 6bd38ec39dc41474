/*
 * Checks which configured reminders get a place, when they fire and what survives a restart, by
 * driving the scheduler against a fake delivery service and a settable clock. Windows and config
 * are written first, because starting the manager already schedules from them; the tests then read
 * back pending notifications, service calls, saved preference strings, log lines and analytics
 * events. The service and the world are fixture state, so a test with several cases clears or
 * rebuilds what the previous case left. The last tests go through the static facade, which creates
 * the manager on demand and needs a running world.
 */
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "tests/notifications/notification_fixture.h"

namespace notifications_test {
namespace {

constexpr int kHour = 3600;
constexpr int kDay = 86400;

// Now is Friday 10:00; both ask for 19:00 today in a one-per-day evening window.
TEST_F(NotificationTest, FullWindowUnderEachBehaviour) {
  // `first` and `second` are the expected delays of a and b in seconds, nullopt meaning no place.
  // With one place a day, a takes today's; b then gets the same time tomorrow (32400 + 86400 =
  // 118800), a spot in today's full window, or nothing, depending on `behaviour`. With `max` 0 not
  // even a finds room.
  struct Case {
    const char* what;
    int behaviour;
    int max;
    std::optional<int64_t> first, second;
  } cases[] = {
      {"TryNextDay", 2, 1, 9 * kHour, 9 * kHour + kDay},
      {"ForceToWindow", 1, 1, 9 * kHour, 9 * kHour},
      {"Cancel", 0, 1, 9 * kHour, std::nullopt},
      {"TryNextDay, never room", 2, 0, std::nullopt, std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWindows({Window("evening", 18, 21, c.max)});
    WriteConfig(
        {Reminder("a", "evening", 9 * kHour, c.behaviour), Reminder("b", "evening", 9 * kHour, c.behaviour)});
    // The service outlives the world, so sends from the previous case would otherwise satisfy the
    // search for a and b below.
    service.sent.clear();
    MakeWorld();
    auto& m = Start();
    EXPECT_EQ(DelayOf("a"), c.first);
    EXPECT_EQ(DelayOf("b"), c.second);
    for (auto [id, delay] : {std::pair{"a", c.first}, std::pair{"b", c.second}}) {
      EXPECT_EQ(m.IsLocked(id), delay.has_value()) << id;  // not placed, not locked
      bool sent = std::any_of(service.sent.begin(), service.sent.end(),
                              [&](auto& s) { return s.notification.data == id; });
      EXPECT_EQ(sent, delay.has_value()) << id;
      // The same text is expected in the Cancel case, so its mention of TryNextDay does not tell
      // which behaviour dropped the reminder.
      EXPECT_EQ(world->Logged(std::string("[LocalNotifications] Not scheduled: ") + id +
                              " (window full, TryNextDay exhausted)"),
                !delay.has_value())
          << id;
    }
    world.reset();
  }
}

// TryNextDay looks at seven days: the first and six more.
TEST_F(NotificationTest, TryNextDayGivesUpAfterSevenDays) {
  WriteWindows({Window("evening", 18, 21, 1)});
  std::vector<Json> reminders;
  // Eight reminders compete for one place a day, so r0 to r6 fill today and the next six days in
  // config order (r6 at 32400 + 6 * 86400 = 550800 s) and r7 is left over.
  for (int i = 0; i < 8; ++i) reminders.push_back(Reminder("r" + std::to_string(i), "evening", 9 * kHour, 2));
  WriteConfig(reminders);
  Start();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(DelayOf("r" + std::to_string(i)), 9 * kHour + i * kDay) << i;
  EXPECT_EQ(DelayOf("r7"), std::nullopt);
}

TEST_F(NotificationTest, SameIdentifierReplacesItsEarlierPlace) {
  WriteWindows({Window("evening", 18, 21, 1)});
  // The final false keeps Start from scheduling the reminder, so both sends counted below come
  // from the explicit calls. Behaviour 0 is Cancel: if the earlier entry still counted against the
  // window, the second call would be dropped.
  WriteConfig({Reminder("daily_1", "evening", 9 * kHour, 0, false)});
  auto& m = Start();
  m.ScheduleNotificationById("daily_1", 8 * kHour);
  m.ScheduleNotificationById("daily_1", 9 * kHour);  // the window holds one, but that one is itself
  EXPECT_EQ(m.CountInWindowDay("evening_20250314"), 1u);
  EXPECT_EQ(PendingIds(), std::vector<std::string>{"daily_1"});
  EXPECT_EQ(DelayOf("daily_1"), 9 * kHour);
  auto* android = static_cast<AndroidNotificationPlatform*>(m.platform());
  ASSERT_EQ(service.sent.size(), 2u);
  // Both the platform's map and the saved record must point at the second send; keeping the first
  // id would leave the live notification impossible to cancel by name.
  EXPECT_EQ(android->scheduledNotifications().at("daily_1"), service.sent[1].id);
  EXPECT_EQ(ampere::Prefs::GetString("LN_ScheduledNotifications"),
            "daily_1=" + std::to_string(service.sent[1].id));
}

// Fractions of a second are cut off, not rounded, and the result is then raised to at least 1. So
// 59.9 s becomes 59, while 0.4 s becomes 0 and then 1, as does a time 30 s in the past.
TEST_F(NotificationTest, DelayIsWholeSecondsAndAtLeastOne) {
  WriteWindows({Window("morning", 9, 11)});
  WriteConfig({Reminder("w", "morning", 0, 1, false), Reminder("free", "", 0, 0, false)});
  struct Case {
    DateTime now;
    const char* id;
    int fireIn;
    int64_t sent;
  } cases[] = {
      {At(14, 8, 59, 0).AddSeconds(0.1), "w", 0, 59},  // 59.9 s to the window start
      {At(14, 8, 59, 59).AddSeconds(0.6), "w", 0, 1},  // 0.4 s
      {At(14, 10), "free", -30, 1},                    // already past
      {At(14, 10), "free", 0, 1},
      {At(14, 10), "free", 61, 61},
  };
  auto& m = Start();
  for (auto& c : cases) {
    NotificationClock::SetForTesting(c.now, 60);
    // One manager serves all the cases, so the list is emptied to make `sent[0]` the send of this
    // case.
    service.sent.clear();
    m.ScheduleNotificationById(c.id, c.fireIn);
    ASSERT_EQ(service.sent.size(), 1u) << c.now.ToString();
    int64_t delayMs = service.sent[0].notification.fireTimeUnixMs - NotificationClock::UtcNowUnixMs();
    EXPECT_EQ(delayMs, c.sent * 1000) << c.now.ToString() << " " << c.fireIn;
  }
}

// Which member of the group wins is left open, so the test remembers the choice and requires the
// same one after the restart. A second pass over the config returns 0 because the lock of the
// chosen member covers its whole group.
TEST_F(NotificationTest, OneMemberOfAGroupThenLockedAtTheNextStart) {
  WriteConfig({Reminder("solo", "", kHour), Reminder("g1", "", kDay, 0, true, "skins"),
               Reminder("g2", "", kDay, 0, true, "skins"), Reminder("g3", "", kDay, 0, true, "skins")});
  auto& first = Start();
  auto pending = PendingIds();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0], "solo");
  std::string chosen = pending[1];
  EXPECT_TRUE(chosen == "g1" || chosen == "g2" || chosen == "g3") << chosen;
  EXPECT_TRUE(world->Logged("[LocalNotifications] Auto-scheduled 2 notifications from config"));
  EXPECT_EQ(first.AutoScheduleFromConfig(ConfigLoader::GetNotificationConfig().get()), 0);

  size_t sentBefore = service.sent.size();
  Restart();
  EXPECT_EQ(service.sent.size(), sentBefore);  // nothing new: solo and the group are locked
  EXPECT_EQ(PendingIds(), (std::vector<std::string>{"solo", chosen}));
}

TEST_F(NotificationTest, LockRecordFormatAndLocksAcrossRestarts) {
  NotificationClock::SetForTesting(At(14, 8), 60);
  WriteConfig({Reminder("daily_1", "", kHour), Reminder("daily_2", "", kHour + kDay)});
  Start();
  // Lock times are 100 ns ticks of the scheduler's clock: 08:00 plus one hour is stored as 09:00,
  // and daily_2 lies 864000000000 ticks (one day) later. After the 60 s call further down, daily_1
  // reads 08:01 and daily_2 is unchanged.
  EXPECT_EQ(ampere::Prefs::GetString("LN_LockedFireTimes"),
            "daily_1=638775396000000000;daily_2=638776260000000000");
  auto& again = Restart();
  EXPECT_EQ(service.sent.size(), 2u);
  EXPECT_TRUE(again.IsLocked("daily_1") && again.IsLocked("daily_2"));
  // Scheduling by identifier ignores the lock and moves the fire time.
  again.ScheduleNotificationById("daily_1", 60);
  EXPECT_EQ(service.sent.size(), 3u);
  EXPECT_EQ(ampere::Prefs::GetString("LN_LockedFireTimes"),
            "daily_1=638775360600000000;daily_2=638776260000000000");
}

TEST_F(NotificationTest, RestartCancelsOnlyUnlockedCancelNotifications) {
  // None of the three is scheduled by Start. The last argument sets what a restart does with a
  // leftover: 0 cancels it, 1 keeps it. The first reminder stays because of its lock record.
  WriteConfig({Reminder("locked", "", kHour, 0, false), Reminder("stale", "", kHour, 0, false, "", 0),
               Reminder("kept", "", kHour, 0, false, "", 1)});
  MakeWorld();
  // Both records stand in for an earlier run, so they have to be in place before Start reads them.
  ampere::Prefs::SetString("LN_LockedFireTimes", "locked=638775396000000000");
  ampere::Prefs::SetString("LN_ScheduledNotifications", "locked=5;stale=7;kept=8");
  Start();
  EXPECT_EQ(service.cancelledIds, std::vector<int>{7});
  // The record is written back in identifier order, not in the order it was read.
  EXPECT_EQ(ampere::Prefs::GetString("LN_ScheduledNotifications"), "kept=8;locked=5");
}

TEST_F(NotificationTest, MalformedLockRecords) {
  struct Case {
    const char* record;
    std::vector<std::string> locked;
  } cases[] = {
      {"", {}},
      {"garbage", {}},
      {";;=5;a=;b=12x;c=99999999999999999999;d=-3;e=42", {"d", "e"}},
      {"x=1=2;y=7;y=8", {"y"}},
  };
  WriteConfig({});
  auto& m = Start();
  // Each load must replace the list, or identifiers from an earlier record would show up in the
  // next case. A bad piece is skipped without losing its neighbours: no identifier, no value,
  // trailing characters, a second equals sign or a number too large for 64 bits. Negative numbers
  // are accepted.
  for (auto& c : cases) {
    ampere::Prefs::SetString("LN_LockedFireTimes", c.record);
    m.LoadLockedFireTimes();
    std::vector<std::string> ids;
    for (auto& [id, time] : m.lockedFireTimes()) ids.push_back(id);
    EXPECT_EQ(ids, c.locked) << c.record;
  }
  EXPECT_EQ(m.lockedFireTimes().back().second.Ticks(), 8);  // a later piece replaces in place
}

TEST_F(NotificationTest, AnalyticsEventsOfAStart) {
  WriteConfig({Reminder("a", "", kHour)});
  // Set before Start, which reports the launch notification as its first event.
  service.SetLaunch(ampere::ArrivedNotification{41, "a"});
  Start();
  EXPECT_EQ(EventTypes(), (std::vector<std::string>{"appOpenedFromNotification", "permissionStatus",
                                                    "cancelled", "cancelled", "scheduled"}));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].eventName, "notificationEvent");
  EXPECT_EQ(events[0].target, 2);
  EXPECT_EQ(events[1].params, (AnalyticsParams{{"eventType", "permissionStatus"}, {"status", "granted"}}));
  EXPECT_TRUE(
      world->Logged("[LocalNotifications] eventType=scheduled. EventParams: eventType: scheduled, "
                    "notificationId: a"));

  events.clear();
  // Moves the service exactly to the reminder's fire time, one hour after the start.
  service.AdvanceMs(3600 * 1000);
  world->StepFrames(1);  // the service delivers; the back end and the scheduler's callback report
  EXPECT_EQ(events.size(), 2u);
  for (auto& e : events)
    EXPECT_EQ(e.params,
              (AnalyticsParams{{"eventType", "delivered"}, {"notificationId", "a"}, {"state", "delivered"}}));
}

TEST_F(NotificationTest, FacadeStartsOnFirstUseAndOnlyOnce) {
  WriteConfig({Reminder("later", "", kHour, 0, false)});
  MakeWorld();
  // No Initialize call comes first: the facade has to create the manager itself before it can look
  // up the identifier.
  LocalNotifications::ScheduleNotificationById("later", 120);
  EXPECT_TRUE(LocalNotifications::IsInitialized());
  EXPECT_EQ(PendingIds(), std::vector<std::string>{"later"});
  EXPECT_TRUE(LocalNotifications::Initialize());
  EXPECT_TRUE(world->Logged("[LocalNotifications] System is already initialized."));
  int managers = 0;
  // Counts by object name, since a second manager would not show in the facade's own answers.
  for (auto& o : world->world().objects()) managers += o->name() == "LocalNotificationManager";
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(LocalNotifications::GetPermissionStatus(), "granted");
}

}  // namespace
}  // namespace notifications_test

namespace notifications_test {
namespace {

// The boot object starts the system as it wakes; the after-first-scene hook then finds it running
// and leaves it be (no warning on every start), and a boot object brought by a later scene goes away.
TEST_F(NotificationTest, BootObjectStartsTheSystemOnce) {
  WriteConfig({Reminder("a", "", 600)});
  MakeWorld();
  LocalNotifications::InstallAutoInitialize();  // the test world reset the application's hooks
  const char* scene = R"({"objects": [{"name": "Boot", "components": [{"type": "NotificationBoot"}]}]})";
  ASSERT_TRUE(world->OpenScene(scene));
  world->StepFrames(1);
  EXPECT_TRUE(LocalNotifications::IsInitialized());
  EXPECT_TRUE(world->Logged("[LocalNotifications] System initialized successfully."));
  // Checked before the second scene opens, so it covers the boot object and the hook meeting in
  // the first one.
  EXPECT_FALSE(world->Logged("[LocalNotifications] System is already initialized."));
  ASSERT_TRUE(world->OpenScene(scene, "again.json"));
  world->StepFrames(1);
  int boots = 0, managers = 0;
  for (auto& o : world->world().objects()) {
    boots += o->name() == "Boot";
    managers += o->name() == "LocalNotificationManager";
  }
  EXPECT_EQ(boots, 1);
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(PendingIds(), std::vector<std::string>{"a"});
}

// Without a boot object the after-first-scene hook is what starts the system.
TEST_F(NotificationTest, FirstSceneWithoutBootObjectStartsTheSystem) {
  WriteConfig({Reminder("a", "", 600)});
  MakeWorld();
  LocalNotifications::InstallAutoInitialize();
  ASSERT_TRUE(world->OpenScene(R"({"objects": [{"name": "Menu"}]})"));
  world->StepFrames(1);
  EXPECT_TRUE(LocalNotifications::IsInitialized());
  EXPECT_FALSE(world->Logged("[LocalNotifications] System is already initialized."));
}

TEST_F(NotificationTest, NoWorldMeansTheFacadeFails) {
  // A world left over from another test would let Initialize succeed and make the rest
  // meaningless.
  ASSERT_EQ(ampere::World::current(), nullptr);
  EXPECT_FALSE(LocalNotifications::Initialize());
  // Initialize reports failure by returning false, but a call that needs the manager throws.
  EXPECT_THROW(LocalNotifications::CancelNotification("a"), InvalidOperationError);
  bool logged = false;
  // Reads the log history directly because this test has no world to ask.
  for (auto& l : ampere::Log::History())
    logged |= l.text == "[LocalNotifications] Failed to initialize: no running world";
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace notifications_test
