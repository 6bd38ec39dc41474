/*
 * Records the calls and delivers by a clock that is moved by hand. Cancelled and delivered entries
 * stay in the record, told apart by their flags.
 */
#include "services/notifications/test_notification_service.h"

#include "engine/core/time.h"

namespace ampere {

bool TestNotificationService::HasPermission(const std::string&) {
  if (granted_) return true;
  if (!requestedAt_ || answerAfter_ < 0) return false;
  // After AnswerAfter(2, true) and a first request at 10.0, this is false at 11.9 and true from
  // 12.0.
  if (Time::unscaledTimeAsDouble() - *requestedAt_ < answerAfter_) return false;
  granted_ = answer_;
  // The answer is used up, so a refusal stands on later calls.
  answerAfter_ = -1;
  return granted_;
}

void TestNotificationService::RequestPermission(const std::string&) {
  ++permissionRequests;
  if (!requestedAt_) requestedAt_ = Time::unscaledTimeAsDouble();
}

int TestNotificationService::Send(const OutgoingNotification& notification) {
  sent.push_back({nextId_, notification, false, false});
  return nextId_++;
}

void TestNotificationService::Cancel(int id) {
  cancelledIds.push_back(id);
  for (auto& s : sent)
    if (s.id == id) s.cancelled = true;
}

void TestNotificationService::CancelAll() {
  ++cancelAllCalls;
  for (auto& s : sent) s.cancelled = true;
}

std::vector<const TestNotificationService::Sent*> TestNotificationService::Pending() const {
  std::vector<const Sent*> out;
  for (auto& s : sent)
    if (!s.cancelled && !s.delivered) out.push_back(&s);
  return out;
}

void TestNotificationService::Deliver(int id) {
  for (auto& s : sent)
    if (s.id == id && !s.cancelled && !s.delivered) {
      // Marked before the listener runs, so a nested Poll does not repeat it. The loop ends
      // afterwards because a Send from the listener can reallocate sent.
      s.delivered = true;
      RaiseArrival({s.id, s.notification.data});
      return;
    }
}

void TestNotificationService::Poll() {
  std::vector<int> due;
  for (auto& s : sent)
    if (!s.cancelled && !s.delivered && s.notification.fireTimeUnixMs <= now_) due.push_back(s.id);
  for (int id : due) Deliver(id);
}

}  // namespace ampere
