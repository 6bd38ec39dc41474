#pragma once
// The player's progress as the publisher SDK tracks it: missions started per day, the current
// mission, the failed streak and today's session count, kept in the preference store.
#include <mutex>
#include <string>
#include <vector>

#include "game/player_info/mission_entry.h"
#include "game/player_info/ruvo_lazy.h"
#include "game/player_info/ruvo_value.h"
#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

class RuvoInfoGameProgressionManager {
 public:
  static RuvoInfoGameProgressionManager& Instance() { return _instance.Get(); }
  // The next Instance reads the current store afresh.
  static void ResetInstance() { _instance.Reset(); }

  static constexpr const char* RUVO_INFO_CURRENT_MISSION_KEY = "RuvoInfoCurrentMission";
  static constexpr const char* RUVO_INFO_MISSION_IDS_KEY = "RuvoInfoCurrentMissionArray";
  static constexpr const char* RUVO_INFO_LAST_SESSION_COUNT_KEY = "RuvoInfoSessionCount";
  static constexpr const char* RUVO_INFO_LAST_SESSION_LAST_DAY_KEY = "RuvoInfoSessionLastDay";
  static constexpr size_t kMaxMissions = 100;

  // Fed by the publisher SDK.
  void TrackMissionStarted(int missionID);
  void TrackMissionFailed();
  void TrackMissionComplete();
  void OnNewSessionStarted();

  int GetDistinctMissionIDs(int timePeriodInDays) const;
  int CountSessionStartsToday() const;
  int GetCurrentMissionID() const;
  int GetMissionFailedStreak() const;
  std::vector<MissionEntry> Missions() const;

  RuvoMap GetSavableRuvoInfo() const;
  void SetSavableRuvoInfo(const ampere::Json& jsonData);

 private:
  friend class RuvoLazy<RuvoInfoGameProgressionManager>;
  RuvoInfoGameProgressionManager();
  // Holds the lock; reads the records again first when the current store is not the one read.
  std::unique_lock<std::mutex> Lock() const;
  void ReadInitialData();
  void SaveMissionsData();

  static RuvoLazy<RuvoInfoGameProgressionManager> _instance;

  mutable std::mutex _mutex;
  std::vector<MissionEntry> _missions;
  int _sessionStartsCount = 0;
  int _sessionCountDay = 0;
  int _missionFailedStreak = 0;
  unsigned long long _storeSerial = 0;  // the store the records were read from
};

}  // namespace Korrin::ZelkPlugins
