/*
 * Decides which notifications to schedule and when, and hands the result to the platform back end
 * as a delay in seconds. Initialize restores the locked fire times and starts a routine that sets
 * up the back end, waits for it, applies the restart cancels and then auto-schedules from the
 * config. Each request passes through ScheduleNotification, which places it in its time window if
 * it has one, records the fire time as a lock and forwards it. Auto-scheduling and restart cancels
 * pass over locked identifiers, so the locks must be loaded before the routine starts.
 */
#include "game/notifications/Internal/local_notification_manager.h"

#include <algorithm>
#include <random>

#include "game/notifications/Internal/android_notification_platform.h"
#include "game/notifications/Internal/config_loader.h"
#include "game/notifications/Internal/key_value_record.h"
#include "game/notifications/notification_clock.h"
#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {
namespace {

int ClampHour(int hour) { return std::clamp(hour, 0, 23); }

bool DayAllowed(WeekdayOption option, DayOfWeek day) {
  bool weekend = day == DayOfWeek::Saturday || day == DayOfWeek::Sunday;
  switch (option) {
    case WeekdayOption::AllDays: return true;
    case WeekdayOption::Weekdays: return !weekend;
    case WeekdayOption::Weekends: return weekend;
  }
  // Reached only by a value outside the enum, which is treated as having no day limit.
  return true;
}

template <class List>
void RemoveIdentifier(List& list, const std::string& identifier) {
  // Entries pair a fire time with its notification data, so the identifier sits in the second
  // half.
  std::erase_if(list, [&](const auto& entry) { return entry.second.identifier == identifier; });
}

}  // namespace

LocalNotificationManager::LocalNotificationManager() = default;
LocalNotificationManager::~LocalNotificationManager() = default;

void LocalNotificationManager::Initialize() {
  _scheduledPerWindow.clear();
  LoadLockedFireTimes();
  StartRoutine(InitializationRoutine());
}

ampere::Routine LocalNotificationManager::InitializationRoutine() {
  auto platform = std::make_unique<AndroidNotificationPlatform>();
  // Keeps the concrete type at hand for SetRoutineRunner. Moving the owning pointer does not move
  // the object, so the reference stays valid.
  AndroidNotificationPlatform& android = *platform;
  _notificationPlatform = std::move(platform);
  android.SetRoutineRunner(this);
  android.Initialize();
  _notificationPlatform->SetNotificationReceivedCallback(
      [](const std::string& identifier, const std::string& state) {
        LogAnalytics("delivered", {{"notificationId", identifier}, {"state", state}});
      });
  _notificationPlatform->CheckForLaunchNotification([](const std::string& identifier) {
    LogAnalytics("appOpenedFromNotification", {{"notificationId", identifier}});
  });
  // Sent before the wait below, so it reports the permission as it stands now and not the answer
  // to a prompt that is still open.
  LogAnalytics("permissionStatus", {{"status", GetPermissionStatus()}});

  // Named, not a temporary in the co_await operand (GCC 12 may destroy those twice).
  auto ready = _notificationPlatform->WaitForInitialization();
  co_await ready;

  // Must follow the wait: the back end can cancel a notification from an earlier run only after it
  // has reloaded the saved ids.
  CancelNotifications(AppRestartBehavior::Cancel);
  auto config = ConfigLoader::GetNotificationConfig();
  if (!config) {
    Log("[LocalNotifications] No notification config found. Skipping auto-scheduling.");
    co_return;
  }
  // Messages logged before this point follow the flag's previous value.
  DebugLogsEnabled = config->debugLogsEnabled;
  int n = AutoScheduleFromConfig(config.get());
  if (n > 0) Log(ampere::Str("[LocalNotifications] Auto-scheduled ", n, " notifications from config"));
}

int LocalNotificationManager::AutoScheduleFromConfig(const NotificationConfig* config) {
  if (!config) return 0;
  std::vector<const NotificationData*> candidates;
  for (auto& n : config->notifications)
    if (n.autoSchedule) candidates.push_back(&n);
  if (candidates.empty()) return 0;

  int count = 0;
  for (auto* n : candidates) {
    // Grouped entries are left for the second pass, where only one member of each group is
    // scheduled.
    if (!n->groupId.empty() || IsLocked(n->identifier)) continue;
    ScheduleNotification(*n);
    ++count;
  }

  // Groups in the order of their first member.
  std::vector<std::pair<std::string, std::vector<const NotificationData*>>> groups;
  for (auto* n : candidates) {
    if (n->groupId.empty()) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == n->groupId; });
    if (it == groups.end()) {
      groups.push_back({n->groupId, {}});
      // push_back may move the vector's storage, so the iterator is taken afresh.
      it = std::prev(groups.end());
    }
    it->second.push_back(n);
  }
  // Seeded from the clock so that the pick can differ between runs.
  std::mt19937_64 random(static_cast<uint64_t>(NotificationClock::Now().Ticks()));
  for (auto& [groupId, members] : groups) {
    bool locked =
        std::any_of(members.begin(), members.end(), [&](auto* m) { return IsLocked(m->identifier); });
    // One locked member holds back the whole group; otherwise a second member could be scheduled
    // beside it.
    if (locked) continue;
    // Clears each member listed in the config, including those without autoSchedule, so that the
    // pick below is the group's only one.
    CancelGroupNotifications(config, groupId);
    // Both bounds are inclusive, hence size - 1. A group is created together with its first
    // member, so the size is at least 1.
    std::uniform_int_distribution<size_t> pick(0, members.size() - 1);
    ScheduleNotification(*members[pick(random)]);
    ++count;
  }
  return count;
}

void LocalNotificationManager::ScheduleNotification(const NotificationData& data) {
  // Drops the earlier schedule first, which also frees its slot in whichever window day held it.
  CancelNotification(data.identifier);

  // Stays null when no window is named or the name matches none; the notification then fires after
  // its plain delay.
  const NotificationTimeWindow* window = nullptr;
  auto windows = ConfigLoader::GetTimeWindowConfig();
  if (windows && !data.timeWindowName.empty()) {
    for (auto& w : windows->windows)
      if (w.name == data.timeWindowName) {
        window = &w;
        break;
      }
  }

  DateTime fire;
  if (window) {
    auto placed =
        GetScheduledFireTimeForWindow(*window, data.fireInSeconds, data.identifier, data.windowFullBehavior);
    if (!placed) {
      Log("[LocalNotifications] Not scheduled: " + data.identifier + " (window full, TryNextDay exhausted)");
      return;
    }
    fire = *placed;
    // The key comes from the placed time, not the requested one, since TryNextDay may have moved
    // it to another day.
    auto& list = _scheduledPerWindow[WindowDayKey(*window, fire)];
    RemoveIdentifier(list, data.identifier);
    list.emplace_back(fire, data);
  } else {
    fire = NotificationClock::Now().AddSeconds(data.fireInSeconds);
  }

  LockFireTime(data.identifier, fire);

  // The clock is read again, and the division drops the fraction: 59.99 s left becomes 59. The
  // clamp turns a time already reached into a delay of 1 and keeps large values within int.
  int64_t seconds = (fire.Ticks() - NotificationClock::Now().Ticks()) / DateTime::kTicksPerSecond;
  int delay = static_cast<int>(std::clamp<int64_t>(seconds, 1, INT32_MAX));
  if (_notificationPlatform) _notificationPlatform->ScheduleNotification(data, delay);
}

// Returns the first window time with room, or nullopt when the full-window behaviour gives up. It
// only reserves nothing and returns a time; ScheduleNotification adds the entry to the day's list.
std::optional<DateTime> LocalNotificationManager::GetScheduledFireTimeForWindow(
    const NotificationTimeWindow& window, int requestedFireInSeconds, const std::string& identifier,
    WindowFullBehavior windowFullBehavior) {
  DateTime candidate =
      FindNextWindowTime(window, NotificationClock::Now().AddSeconds(requestedFireInSeconds));
  int retries = 0;
  while (true) {
    auto& list = _scheduledPerWindow[WindowDayKey(window, candidate)];
    RemoveIdentifier(list, identifier);  // a notification never counts against itself
    // With maxNotifications at 2, a day holding one other notification still has room and a day
    // holding two is full.
    if (static_cast<int>(list.size()) < window.maxNotifications) return candidate;
    switch (windowFullBehavior) {
      // Accepts the time even though the day is already at its limit.
      case WindowFullBehavior::ForceToWindow: return candidate;
      case WindowFullBehavior::Cancel: return std::nullopt;
      case WindowFullBehavior::TryNextDay:
        candidate = FindNextWindowTime(window, candidate.AddDays(1));
        // Seven window days are tried in all: the first candidate and six more. When the seventh
        // is full, retries reaches 7 ends the search.
        if (++retries < 7) continue;
        return std::nullopt;
    }
    return std::nullopt;
  }
}

// Gives the earliest allowed time at or after minFireTime. For a 9 to 20 window on an allowed day,
// 07:30 becomes 09:00, 14:10 and 20:00 stay as they are, and 20:01 moves to 09:00 on the next
// allowed day.
DateTime LocalNotificationManager::FindNextWindowTime(const NotificationTimeWindow& window,
                                                      DateTime minFireTime) {
  DateTime start = minFireTime.Date().AddHours(ClampHour(window.startHour));
  DateTime end = minFireTime.Date().AddHours(ClampHour(window.endHour));
  bool valid = DayAllowed(window.weekdayOption, start.Weekday());
  Log(ampere::Str("[LocalNotifications] FindNextWindowTime: minFireTime=", minFireTime.ToString(),
                  ", windowStart=", start.ToString(), ", windowEnd=", end.ToString(),
                  ", validDay=", valid ? "True" : "False", ", day=", DayOfWeekName(start.Weekday()),
                  ", window=", window.name));
  if (valid) {
    if (minFireTime < start) return start;
    if (minFireTime <= end) return minFireTime;
  }
  // Counts from the window's start, not from minFireTime, so a later day begins at the opening
  // hour. With Weekdays, a Saturday 15:00 request steps over Sunday to Monday's start.
  DateTime d = start.AddDays(1);
  for (int i = 0; i < 14; ++i) {
    if (DayAllowed(window.weekdayOption, d.Weekday())) break;
    d = d.AddDays(1);
  }
  return d;
}

void LocalNotificationManager::CancelNotification(const std::string& identifier) {
  if (_notificationPlatform) _notificationPlatform->CancelNotification(identifier);
  for (auto& [key, list] : _scheduledPerWindow) RemoveIdentifier(list, identifier);
}

void LocalNotificationManager::CancelGroupNotifications(const NotificationConfig* config,
                                                        const std::string& groupId) {
  // An empty groupId marks ungrouped notifications; without this test it would match and cancel
  // all of them.
  if (!config || groupId.empty()) return;
  for (auto& n : config->notifications)
    if (n.groupId == groupId) CancelNotification(n.identifier);
}

// Cancels only config entries with the given restart behaviour and no lock, so a notification with
// a recorded fire time keeps it.
void LocalNotificationManager::CancelNotifications(AppRestartBehavior appRestartBehavior) {
  if (auto config = ConfigLoader::GetNotificationConfig()) {
    for (auto& n : config->notifications)
      if (n.appRestartBehavior == appRestartBehavior && !IsLocked(n.identifier))
        CancelNotification(n.identifier);
  }
  Log("[LocalNotifications] Cancelled all notifications (per appRestartBehavior)");
}

void LocalNotificationManager::ScheduleNotificationById(const std::string& notificationId,
                                                        int fireInSeconds) {
  auto config = ConfigLoader::GetNotificationConfig();
  if (!config) return;
  auto it = std::find_if(config->notifications.begin(), config->notifications.end(),
                         [&](auto& n) { return n.identifier == notificationId; });
  if (it == config->notifications.end()) return;
  // Works on a copy so that the requested delay does not overwrite the shared config.
  NotificationData copy = *it;
  copy.fireInSeconds = fireInSeconds;
  // Cancels the other members too, so a group keeps at most one pending notification. Locks are
  // not consulted on this path.
  if (!copy.groupId.empty()) CancelGroupNotifications(config.get(), copy.groupId);
  ScheduleNotification(copy);
}

void LocalNotificationManager::RequestPermission() {
  if (_notificationPlatform) _notificationPlatform->RequestPermission();
}

std::string LocalNotificationManager::GetPermissionStatus() {
  return _notificationPlatform ? _notificationPlatform->GetPermissionStatus() : "denied";
}

// The back end holds a single callback, so this replaces the one set in InitializationRoutine.
// Before a back end exists the callback is dropped.
void LocalNotificationManager::SetNotificationReceivedCallback(
    INotificationPlatform::ReceivedCallback callback) {
  if (_notificationPlatform) _notificationPlatform->SetNotificationReceivedCallback(std::move(callback));
}

void LocalNotificationManager::CheckForLaunchNotification(INotificationPlatform::LaunchCallback callback) {
  if (_notificationPlatform) _notificationPlatform->CheckForLaunchNotification(std::move(callback));
}

void LocalNotificationManager::ClearDeliveredNotifications() {
  if (_notificationPlatform) _notificationPlatform->ClearDeliveredNotifications();
}

void LocalNotificationManager::LoadLockedFireTimes() {
  _lockedFireTimes.clear();
  std::string record = ampere::Prefs::GetString(PREFS_LOCKED_FIRETIMES_KEY, "");
  for (auto& [identifier, value] : SplitKeyValueRecord(record)) {
    auto ticks = ParseInt64(value);
    // A value that is not a whole 64-bit number loses only its own entry; for a repeated
    // identifier the last readable value wins.
    if (!ticks) continue;
    auto it = std::find_if(_lockedFireTimes.begin(), _lockedFireTimes.end(),
                           [&](auto& e) { return e.first == identifier; });
    if (it != _lockedFireTimes.end())
      it->second = DateTime(*ticks);
    else
      _lockedFireTimes.emplace_back(identifier, DateTime(*ticks));
  }
}

void LocalNotificationManager::LockFireTime(const std::string& identifier, DateTime fireTime) {
  auto it = std::find_if(_lockedFireTimes.begin(), _lockedFireTimes.end(),
                         [&](auto& e) { return e.first == identifier; });
  if (it != _lockedFireTimes.end())
    it->second = fireTime;
  else
    _lockedFireTimes.emplace_back(identifier, fireTime);
  // Saved on each lock so that the next run's LoadLockedFireTimes sees it.
  ampere::Prefs::SetString(PREFS_LOCKED_FIRETIMES_KEY, LockRecordText());
  ampere::Prefs::Save();
}

// Writes the form SplitKeyValueRecord reads, in the order the locks were added: ticks 100 and 200
// for a and b give "a=100;b=200".
std::string LocalNotificationManager::LockRecordText() const {
  std::string record;
  for (auto& [identifier, time] : _lockedFireTimes) {
    if (!record.empty()) record += ';';
    record += identifier + "=" + std::to_string(time.Ticks());
  }
  return record;
}

bool LocalNotificationManager::IsLocked(const std::string& identifier) const {
  return std::any_of(_lockedFireTimes.begin(), _lockedFireTimes.end(),
                     [&](auto& e) { return e.first == identifier; });
}

size_t LocalNotificationManager::CountInWindowDay(const std::string& windowDayKey) const {
  // Uses find so that asking about an unused day does not create an empty list.
  auto it = _scheduledPerWindow.find(windowDayKey);
  return it == _scheduledPerWindow.end() ? 0 : it->second.size();
}

// The window name is part of the key, so two windows on the same date are counted apart.
std::string LocalNotificationManager::WindowDayKey(const NotificationTimeWindow& window, DateTime fireTime) {
  return window.name + "_" + fireTime.DateKey();
}

void LocalNotificationManager::LogAnalytics(const std::string& eventType,
                                            const AnalyticsParams& extraParams) {
  AnalyticsParams params{{"eventType", eventType}};
  for (auto& [key, value] : extraParams) {
    auto it = std::find_if(params.begin(), params.end(), [&](auto& p) { return p.first == key; });
    // An extra parameter with a key already present replaces its value, so each key is sent once.
    if (it != params.end())
      it->second = value;
    else
      params.emplace_back(key, value);
  }
  NotificationAnalytics::Send({2, "notificationEvent", params, false, false});
  std::string text;
  // Joins the pairs in order, for example "eventType: scheduled, notificationId: a". The event
  // above is sent even when debug logs are off.
  for (auto& [key, value] : params) text += (text.empty() ? "" : ", ") + key + ": " + value;
  Log("[LocalNotifications] eventType=" + eventType + ". EventParams: " + text);
}

void LocalNotificationManager::Log(const std::string& message) {
  if (DebugLogsEnabled) ampere::Log::Debug(message);
}

AMPERE_COMPONENT(LocalNotificationManager);

}  // namespace Olvane::GameServices::LocalNotificationSystem
