#pragma once
// Starts the notification system when its object wakes, and keeps that object for the run.
#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

class NotificationBoot : public ampere::Behaviour {
 public:
  void Awake() override;
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
