#pragma once
// Hands what the publisher SDK sees (mission events, session starts) to the progression record.
#include "platform/publisher_sdk.h"

namespace Korrin::ZelkPlugins {

class RuvoInfoPublisherFeed : public ampere::platform::PlayerInfoFeed {
 public:
  void OnMissionStarted(int missionId) override;
  void OnMissionFailed() override;
  void OnMissionCompleted() override;
  void OnNewSession() override;

  // Registers the feed with `sdk`; it lives for the whole run.
  static void Attach(ampere::platform::PublisherSdk& sdk);
};

}  // namespace Korrin::ZelkPlugins
