#pragma once
// A notification service for tests: a clock the test moves, a permission that is granted from
// the start or answered some real (unscaled) seconds after the request, and a record of every
// call.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/notification_service.h"

namespace ampere {

class TestNotificationService : public NotificationService {
 public:
  struct Sent {
    int id = 0;
    OutgoingNotification notification;
    bool cancelled = false;
    bool delivered = false;
  };

  // ---- set-up ----
  void SetNowMs(int64_t nowUnixMs) { now_ = nowUnixMs; }
  void AdvanceMs(int64_t ms) { now_ += ms; }
  int64_t nowMs() const { return now_; }
  void SetGranted(bool granted) { granted_ = granted; }
  // After a request, the user answers `grant` once this much unscaled time has passed;
  // negative: never answers.
  void AnswerAfter(double realSeconds, bool grant) {
    answerAfter_ = realSeconds;
    answer_ = grant;
  }
  void SetLaunch(std::optional<ArrivedNotification> launch) { launch_ = std::move(launch); }
  // Raises the arrival of one sent notification now, whatever its fire time.
  void Deliver(int id);

  // ---- NotificationService ----
  bool HasPermission(const std::string& permission) override;
  void RequestPermission(const std::string& permission) override;
  void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
  int Send(const OutgoingNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  void RemoveDisplayed() override { ++removeDisplayedCalls; }
  std::optional<ArrivedNotification> LaunchNotification() override { return launch_; }
  void Poll() override;  // delivers what is due at nowMs()

  // ---- what happened ----
  std::vector<Sent> sent;
  std::vector<NotificationChannel> channels;
  std::vector<int> cancelledIds;
  int permissionRequests = 0;
  int removeDisplayedCalls = 0;
  int cancelAllCalls = 0;
  std::vector<const Sent*> Pending() const;

 private:
  int64_t now_ = 0;
  bool granted_ = false;
  double answerAfter_ = -1;
  bool answer_ = true;
  std::optional<double> requestedAt_;
  std::optional<ArrivedNotification> launch_;
  int nextId_ = 100;
};

}  // namespace ampere
