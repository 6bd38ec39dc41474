/*
 * Forwards each publisher event straight to the progression manager, looking up the current
 * instance every time so that a reset manager is picked up.
 */
#include "game/player_info/ruvo_info_publisher_feed.h"

#include "game/player_info/ruvo_info_game_progression_manager.h"

namespace Korrin::ZelkPlugins {

void RuvoInfoPublisherFeed::OnMissionStarted(int missionId) {
  RuvoInfoGameProgressionManager::Instance().TrackMissionStarted(missionId);
}
void RuvoInfoPublisherFeed::OnMissionFailed() {
  RuvoInfoGameProgressionManager::Instance().TrackMissionFailed();
}
void RuvoInfoPublisherFeed::OnMissionCompleted() {
  RuvoInfoGameProgressionManager::Instance().TrackMissionComplete();
}
void RuvoInfoPublisherFeed::OnNewSession() {
  RuvoInfoGameProgressionManager::Instance().OnNewSessionStarted();
}

void RuvoInfoPublisherFeed::Attach(ampere::platform::PublisherSdk& sdk) {
  // The SDK receives a plain pointer, so the feed must outlive this call; being static, repeated
  // calls register the same object.
  static RuvoInfoPublisherFeed feed;
  sdk.SetPlayerInfoFeed(&feed);
}

}  // namespace Korrin::ZelkPlugins
