#pragma once
// The desktop stand-in for the phone's notification service. Pending notifications live in the
// preference store (so they survive restarts) and are delivered while the game runs: a log line,
// the toast hook (the window shows an in-game toast) and, in a windowed run where notify-send is
// installed, a desktop notification.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/notification_service.h"

namespace ampere {

enum class DesktopPermission {
  Granted,     // granted before anyone asks
  AskGranted,  // not granted until requested, then granted at once
  Denied,      // requests are refused
  Unanswered,  // requests are never answered
};

class DesktopNotificationService : public NotificationService {
 public:
  static constexpr const char* kPendingKey = "DesktopNotifications_Pending";
  static constexpr const char* kNextIdKey = "DesktopNotifications_NextId";

  struct Options {
    DesktopPermission permission = DesktopPermission::Granted;
    bool desktopPopups = true;           // notify-send, when installed and the run has a window
    std::function<int64_t()> nowUnixMs;  // empty: the system clock
  };
  // Reads AMPERE_NOTIFICATION_PERMISSION (granted, ask, denied, unanswered).
  static Options OptionsFromEnvironment();

  explicit DesktopNotificationService(Options options);
  ~DesktopNotificationService() override;

  bool HasPermission(const std::string& permission) override;
  void RequestPermission(const std::string& permission) override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int Send(const OutgoingNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  void RemoveDisplayed() override;
  std::optional<ArrivedNotification> LaunchNotification() override;
  void Poll() override;

  // The run was started from notification `id` (the --from-notification flag). Its data is
  // looked up among the pending ones, which it leaves.
  void SetOpenedFromNotification(int id);
  // Called with title and text of each delivered notification (the window's toast).
  void SetToastHook(std::function<void(const std::string& title, const std::string& text)> hook);
  void SetPermission(DesktopPermission permission) { options_.permission = permission; }

  struct Pending {
    int id = 0;
    OutgoingNotification notification;
  };
  std::vector<Pending> pending();
  const std::map<std::string, NotificationChannel>& channels() const { return channels_; }

 private:
  int64_t Now() const;
  void Load();
  void Store();
  void ShowOnDesktop(const OutgoingNotification& n);
  void ReapChildren();

  Options options_;
  bool requested_ = false;
  bool loaded_ = false;
  const void* loadedFrom_ = nullptr;  // the store the pending list was read from
  int nextId_ = 1;
  std::vector<Pending> pending_;
  std::map<std::string, NotificationChannel> channels_;
  std::optional<ArrivedNotification> launch_;
  std::function<void(const std::string&, const std::string&)> toast_;
  std::vector<int> children_;
};

// The service the game uses when none was set; made on first use from the environment.
DesktopNotificationService& DefaultDesktopNotificationService();

}  // namespace ampere
