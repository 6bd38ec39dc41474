#pragma once
// What the offline publisher SDK plays by: the remote integers, the delay before the remote
// configuration counts as ready, and how the adverts and privacy prompts answer headless.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/publisher_sdk.h"

namespace ampere::services {

struct OfflineSdkConfig {
  std::map<std::string, int> remote;  // absent keys read as the caller's default
  double readyDelaySeconds = 1.0;     // game time from Setup to the ready event
  bool rewardedReady = true;
  bool rewardedWatched = true;  // false: the player skips the video (no reward)
  double rewardedSeconds = 0.5;
  bool interstitialReady = true;
  double interstitialSeconds = 0.5;
  platform::ConsentType consent = platform::ConsentType::UNKNOWN;
  platform::ConsentFormType consentForm = platform::ConsentFormType::NONE;
  bool ageGate = false;
  bool online = false;
};

// Reads `file` (the shipped remote configuration), then lays `overrideFile` (the --sdk-config
// file) over it member by member. A missing or broken document gives the defaults with no
// remote integers (every switch reads 0) and one error line naming the file and the field.
OfflineSdkConfig LoadOfflineSdkConfig(const std::filesystem::path& file,
                                      const std::optional<std::filesystem::path>& overrideFile);
// The same from a parsed document; `label` names it in messages. False when it is unusable.
bool ParseOfflineSdkConfig(const Json& doc, const std::string& label, OfflineSdkConfig& out,
                           std::string& error);

}  // namespace ampere::services
