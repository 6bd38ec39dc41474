#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "services/notifications/desktop_notification_service.h"
#include "tests/support/test_world.h"

namespace {

using ampere::DesktopNotificationService;
using ampere::DesktopPermission;

struct DesktopServiceTest : ::testing::Test {
  ampere::testing::TestWorld world;
  // Each service reads this through the callback in Options, which holds the fixture's this
  // pointer, so changing it moves time for services already made.
  int64_t now = 1'741'942'800'000;
  DesktopNotificationService::Options Options(DesktopPermission permission = DesktopPermission::Granted) {
    return {permission, false, [this] { return now; }};
  }
  static ampere::OutgoingNotification At(int64_t ms, std::string data) {
    return {"default_channel", "Title " + data, "Text " + data, "", "", ms, data};
  }
};

// Pending notifications live in the store: a service made later (the next run) delivers them.
TEST_F(DesktopServiceTest, PendingSurviveAndAreDeliveredWhenDue) {
  {
    // The block ends this service before the next one is made, so a and c can reach that one only
    // through the store. b is cancelled and must not come back.
    DesktopNotificationService first(Options());
    int a = first.Send(At(now + 60'000, "a"));
    int b = first.Send(At(now + 120'000, "b"));
    first.Send(At(now + 180'000, "c"));
    first.Cancel(b);
    EXPECT_NE(a, b);
  }
  DesktopNotificationService next(Options());
  std::vector<std::pair<int, std::string>> arrived;
  std::vector<std::string> toasts;
  next.AddArrivalHandler([&](const ampere::ArrivedNotification& n) { arrived.push_back({n.id, n.data}); });
  next.SetToastHook(
      [&](const std::string& title, const std::string& text) { toasts.push_back(title + "|" + text); });
  next.Poll();
  EXPECT_TRUE(arrived.empty());
  now += 60'000;
  // The clock now stands exactly at a's time, which counts as due; c is still 120 s away.
  next.Poll();
  ASSERT_EQ(arrived.size(), 1u);
  EXPECT_EQ(arrived[0].second, "a");
  EXPECT_EQ(toasts, std::vector<std::string>{"Title a|Text a"});
  EXPECT_TRUE(world.Logged("[Notifications] Delivered"));
  EXPECT_EQ(next.pending().size(), 1u);  // c
  int d = next.Send(At(now, "d"));
  EXPECT_GT(d, arrived[0].first);  // ids are not reused across runs

  // Opened from c: its data comes back as the launch notification and it is no longer pending.
  int c = next.pending()[0].id;
  next.SetOpenedFromNotification(c);
  ASSERT_TRUE(next.LaunchNotification().has_value());
  EXPECT_EQ(next.LaunchNotification()->data, "c");
  // An id that is not pending still gives a launch notification, but one with empty data.
  next.SetOpenedFromNotification(9999);
  EXPECT_EQ(next.LaunchNotification()->data, "");
}

TEST_F(DesktopServiceTest, PermissionModes) {
  struct Case {
    DesktopPermission mode;
    bool before, after;
  } cases[] = {{DesktopPermission::Granted, true, true},
               {DesktopPermission::AskGranted, false, true},
               {DesktopPermission::Denied, false, false},
               {DesktopPermission::Unanswered, false, false}};
  // AskGranted changes its answer within the request call itself. Denied and Unanswered look alike
  // here, as both leave the permission missing.
  for (auto& c : cases) {
    DesktopNotificationService s(Options(c.mode));
    EXPECT_EQ(s.HasPermission("p"), c.before);
    s.RequestPermission("p");
    EXPECT_EQ(s.HasPermission("p"), c.after);
  }
}

TEST_F(DesktopServiceTest, UnreadableRecordIsDroppedWithAnError) {
  // The array is never closed, so the record does not parse. It is dropped as a whole with one
  // error that names the key, and the service goes on to accept new notifications.
  ampere::Prefs::SetString(DesktopNotificationService::kPendingKey, "[{\"id\":\"x\"}");
  DesktopNotificationService s(Options());
  EXPECT_TRUE(s.pending().empty());
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find(DesktopNotificationService::kPendingKey), std::string::npos);
  s.Send(At(now, "fresh"));
  EXPECT_EQ(s.pending().size(), 1u);
}

}  // namespace
