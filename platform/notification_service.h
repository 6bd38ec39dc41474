#pragma once
// The phone's local-notification service as the game uses it: a runtime permission, channels,
// notifications sent for a fire time, cancellation, the arrival event and the notification the
// app was opened from. Implementations live in services/notifications/.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ampere {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // Android's scale; 3 is the default importance
};

struct OutgoingNotification {
  std::string channelId;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  int64_t fireTimeUnixMs = 0;  // when to show it, milliseconds since 1970 UTC
  std::string data;            // handed back on arrival and launch
};

struct ArrivedNotification {
  int id = 0;
  std::string data;
};

class NotificationService {
 public:
  using ArrivalHandler = std::function<void(const ArrivedNotification&)>;

  virtual ~NotificationService() = default;

  virtual bool HasPermission(const std::string& permission) = 0;
  // Asks the user; the answer (if any) shows in later HasPermission calls.
  virtual void RequestPermission(const std::string& permission) = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Returns the id the notification can be cancelled by.
  virtual int Send(const OutgoingNotification& notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  virtual void RemoveDisplayed() = 0;
  // The notification the app was opened from in this run, if any.
  virtual std::optional<ArrivedNotification> LaunchNotification() = 0;
  // Delivers what has fallen due; the engine calls it once a frame on the main thread.
  virtual void Poll() {}

  // Arrival of a notification while the game runs (raised on the main thread).
  int AddArrivalHandler(ArrivalHandler handler) {
    handlers_[nextHandler_] = std::move(handler);
    return nextHandler_++;
  }
  void RemoveArrivalHandler(int id) { handlers_.erase(id); }

  // The service the game reaches. Without one set, the desktop service is made on first use.
  static NotificationService& Current();
  static NotificationService* CurrentIfCreated();
  static void SetCurrent(NotificationService* service);  // null: back to the default

 protected:
  void RaiseArrival(const ArrivedNotification& n) {
    auto handlers = handlers_;  // a handler may remove itself
    for (auto& [id, h] : handlers) h(n);
  }

 private:
  std::map<int, ArrivalHandler> handlers_;
  int nextHandler_ = 1;
};

}  // namespace ampere
