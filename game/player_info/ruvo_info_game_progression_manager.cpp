/*
 * Tracks missions started, the failed streak and the day's session starts in fields that are
 * loaded from the preference store. Mission and session starts are written through to that store,
 * while the streak lives in memory and leaves only through the savable map. Methods that use the
 * fields begin with Lock, which also reloads them after a store switch; the private load and save
 * helpers take no lock themselves. GetSavableRuvoInfo and SetSavableRuvoInfo carry the same
 * records out to a document and back.
 */
#include "game/player_info/ruvo_info_game_progression_manager.h"

#include <algorithm>
#include <climits>
#include <set>

#include "game/player_info/ruvo_info_clock.h"
#include "game/player_info/store_serial.h"
#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

using ampere::Json;
using ampere::Log;
using ampere::Prefs;
using ampere::Str;

RuvoLazy<RuvoInfoGameProgressionManager> RuvoInfoGameProgressionManager::_instance;

// Runs inside RuvoLazy::Get while its mutex is held, so nothing called from here may use
// Instance(), which would take that mutex again. No Lock is needed, since no other thread can
// reach the object yet.
RuvoInfoGameProgressionManager::RuvoInfoGameProgressionManager() { ReadInitialData(); }

// The returned lock must be kept in a local for as long as the fields are used. The mutex is not
// recursive, so a method holding it must not call another one that locks.
std::unique_lock<std::mutex> RuvoInfoGameProgressionManager::Lock() const {
  std::unique_lock lock(_mutex);
  // Another store is another player's: never mix its records with these, nor write these into it.
  if (CurrentStoreSerial() != _storeSerial)
    const_cast<RuvoInfoGameProgressionManager*>(this)->ReadInitialData();
  return lock;
}

void RuvoInfoGameProgressionManager::ReadInitialData() {
  // Taken before the reads: if the store is switched midway, the serial kept here is the older one
  // and the next Lock reads again.
  _storeSerial = CurrentStoreSerial();
  // Lock also runs this on a live object, so what the previous store left must go first. The
  // streak has no key in the store and restarts at 0.
  _missions.clear();
  _sessionStartsCount = 0;
  _missionFailedStreak = 0;
  if (Prefs::HasKey(RUVO_INFO_MISSION_IDS_KEY)) {
    const std::string text = Prefs::GetString(RUVO_INFO_MISSION_IDS_KEY, "");
    ampere::JsonRead read = ampere::ParseJson(text);
    Json doc = std::move(read.value);
    if (!read.ok()) {
      Log::Error(Str("RuvoInfoGameProgressionManager::ReadInitialData: the stored \"",
                     RUVO_INFO_MISSION_IDS_KEY, "\" is not readable JSON (", read.error,
                     "); starting with no missions"));
    } else if (!doc.is_object() || !doc.contains("missions") || !doc["missions"].is_array()) {
      Log::Error(Str("RuvoInfoGameProgressionManager::ReadInitialData: the stored \"",
                     RUVO_INFO_MISSION_IDS_KEY,
                     "\" has no \"missions\" array; starting with no missions: ", text));
    } else {
      // Malformed entries are dropped one by one, so a single bad entry does not cost the player
      // the rest of the list.
      MissionEntryList::ReadEntries(doc["missions"], "RuvoInfoGameProgressionManager::ReadInitialData",
                                    _missions);
    }
    Log::Debug(Str("RuvoInfoGameProgressionManager::ReadInitialData: loaded ", _missions.size(),
                   " mission entries"));
  }
  // The stored count holds only for the day stored beside it: 3 starts saved on 250313 and read on
  // 250314 leave the count at 0. A missing day reads as 0, which no yyMMdd date equals.
  int today = RuvoInfoClock::DayNumber(0);
  if (today == Prefs::GetInt(RUVO_INFO_LAST_SESSION_LAST_DAY_KEY, 0))
    _sessionStartsCount = Prefs::GetInt(RUVO_INFO_LAST_SESSION_COUNT_KEY, 0);
  _sessionCountDay = today;
}

void RuvoInfoGameProgressionManager::SaveMissionsData() {
  Prefs::SetString(RUVO_INFO_MISSION_IDS_KEY, MissionEntryList{_missions}.ToJson().dump());
  Prefs::Save();
  Log::Debug("RuvoInfoGameProgressionManager::SaveMissionsData: saved missions data");
}

// Keeps one entry per mission: a repeated start moves the date of the existing entry instead of
// adding a second. The failed streak survives a restart of the current mission and is cleared by a
// change to another.
void RuvoInfoGameProgressionManager::TrackMissionStarted(int missionID) {
  auto lock = Lock();
  Log::Debug(Str("RuvoInfoGameProgressionManager::TrackMissionStarted: missionID=", missionID));
  int current = Prefs::GetInt(RUVO_INFO_CURRENT_MISSION_KEY, 0);
  if (missionID == current) {
    Log::Debug(Str("RuvoInfoGameProgressionManager::TrackMissionStarted: missionID ", missionID,
                   " is the same as current. Not resetting mission failed streak."));
  } else {
    Log::Debug(Str("RuvoInfoGameProgressionManager::TrackMissionStarted: Changing mission from ", current,
                   " to ", missionID, ". Resetting mission failed streak."));
    _missionFailedStreak = 0;
  }
  Prefs::SetInt(RUVO_INFO_CURRENT_MISSION_KEY, missionID);

  int today = RuvoInfoClock::DayNumber(0);
  auto it = std::find_if(_missions.begin(), _missions.end(),
                         [&](const MissionEntry& e) { return e.missionId == missionID; });
  if (it != _missions.end()) {
    it->date = today;
  } else {
    _missions.push_back({missionID, today});
  }
  // Oldest day first, so that trimming from the front drops the missions not started for longest.
  // With 100 entries stored, a new mission makes 101 and the first is erased. The stable sort
  // keeps missions of the same day in their existing order.
  std::stable_sort(_missions.begin(), _missions.end(),
                   [](const MissionEntry& a, const MissionEntry& b) { return a.date < b.date; });
  if (_missions.size() > kMaxMissions)
    _missions.erase(_missions.begin(),
                    _missions.begin() + static_cast<long>(_missions.size() - kMaxMissions));
  // Its Prefs::Save also covers the current mission set above.
  SaveMissionsData();
}

void RuvoInfoGameProgressionManager::TrackMissionFailed() {
  auto lock = Lock();
  // Saturates: a counter restored from a document may already sit at the top of its range.
  if (_missionFailedStreak < INT_MAX) _missionFailedStreak += 1;
}

void RuvoInfoGameProgressionManager::TrackMissionComplete() {
  auto lock = Lock();
  Log::Debug("RuvoInfoGameProgressionManager::TrackMissionComplete");
  _missionFailedStreak = 0;
}

void RuvoInfoGameProgressionManager::OnNewSessionStarted() {
  auto lock = Lock();
  int today = RuvoInfoClock::DayNumber(0);
  // The game may run past midnight. With 3 starts counted on 250313, a session on 250314 resets
  // the count to 0 and then stores 1 with the new day.
  if (today != _sessionCountDay) {
    _sessionStartsCount = 0;
    _sessionCountDay = today;
  }
  Log::Debug("RuvoInfoGameProgressionManager::OnNewSessionStarted");
  if (_sessionStartsCount < INT_MAX) _sessionStartsCount += 1;
  Prefs::SetInt(RUVO_INFO_LAST_SESSION_COUNT_KEY, _sessionStartsCount);
  Prefs::SetInt(RUVO_INFO_LAST_SESSION_LAST_DAY_KEY, today);
  Prefs::Save();
  _missionFailedStreak = 0;
}

int RuvoInfoGameProgressionManager::GetDistinctMissionIDs(int timePeriodInDays) const {
  auto lock = Lock();
  // The bound is inclusive: on 250314 a period of 0 counts today alone, and 1 gives 250313 and so
  // counts yesterday too. Comparing yyMMdd integers follows date order because the year leads.
  int since = RuvoInfoClock::DayNumber(timePeriodInDays);
  std::set<int> ids;
  for (const MissionEntry& e : _missions)
    if (e.date >= since) ids.insert(e.missionId);
  return static_cast<int>(ids.size());
}

int RuvoInfoGameProgressionManager::CountSessionStartsToday() const {
  auto lock = Lock();
  return _sessionStartsCount;
}

// Read straight from the store with no cached field behind it, so there is nothing for Lock to
// reload.
int RuvoInfoGameProgressionManager::GetCurrentMissionID() const {
  return Prefs::GetInt(RUVO_INFO_CURRENT_MISSION_KEY, 0);
}

int RuvoInfoGameProgressionManager::GetMissionFailedStreak() const {
  auto lock = Lock();
  return _missionFailedStreak;
}

// Returns a copy, which the caller can walk after the lock is released.
std::vector<MissionEntry> RuvoInfoGameProgressionManager::Missions() const {
  auto lock = Lock();
  return _missions;
}

RuvoMap RuvoInfoGameProgressionManager::GetSavableRuvoInfo() const {
  auto lock = Lock();
  RuvoList missions;
  for (const MissionEntry& e : _missions)
    missions.push_back(RuvoMap{{"missionId", e.missionId}, {"date", e.date}});
  return RuvoMap{
      {"currentMission", Prefs::GetInt(RUVO_INFO_CURRENT_MISSION_KEY, 0)},
      {"currentMissions", std::move(missions)},
      {"sessionStartsToday", Prefs::GetInt(RUVO_INFO_LAST_SESSION_COUNT_KEY, 0)},
      {"lastSessionDay", Prefs::GetInt(RUVO_INFO_LAST_SESSION_LAST_DAY_KEY, 0)},
      {"missionFailedStreak", _missionFailedStreak},
  };
}

// Members are optional and handled one by one: an absent or unreadable one leaves its record as it
// was, and the others are still applied.
void RuvoInfoGameProgressionManager::SetSavableRuvoInfo(const Json& jsonData) {
  auto lock = Lock();
  Log::Debug("RuvoInfoGameProgressionManager::SetSavableRuvoInfo jsonData=" + jsonData.dump());
  if (!jsonData.is_object()) {
    Log::Error(
        "RuvoInfoGameProgressionManager::SetSavableRuvoInfo: expected a JSON object; nothing restored");
    return;
  }
  // A null `key` skips the store and a null `field` skips memory; the streak, having no key,
  // passes only a field.
  auto readInt = [&](const char* member, const char* key, int* field) {
    if (!jsonData.contains(member)) return;
    int v = 0;
    if (!ReadInt(jsonData, member, v)) {
      Log::Error(Str("RuvoInfoGameProgressionManager::SetSavableRuvoInfo: \"", member,
                     "\" is not an integer; left unchanged"));
      return;
    }
    if (key) Prefs::SetInt(key, v);
    if (field) *field = v;
  };
  readInt("currentMission", RUVO_INFO_CURRENT_MISSION_KEY, nullptr);
  if (jsonData.contains("currentMissions")) {
    const Json& list = jsonData["currentMissions"];
    if (!list.is_array()) {
      Log::Error(
          "RuvoInfoGameProgressionManager::SetSavableRuvoInfo: \"currentMissions\" is not an array; left "
          "unchanged");
    } else {
      // Read into a local list first, which then replaces the old one whole; nothing is merged,
      // and an empty array clears the missions.
      std::vector<MissionEntry> missions;
      MissionEntryList::ReadEntries(list, "RuvoInfoGameProgressionManager::SetSavableRuvoInfo", missions);
      // The store keeps the latest kMaxMissions, as TrackMissionStarted does.
      std::stable_sort(missions.begin(), missions.end(),
                       [](const MissionEntry& a, const MissionEntry& b) { return a.date < b.date; });
      if (missions.size() > kMaxMissions) {
        Log::Warning(Str("RuvoInfoGameProgressionManager::SetSavableRuvoInfo: ", missions.size(),
                         " missions given; keeping the latest ", kMaxMissions));
        // Given 103 missions, the first 3 in date order go.
        missions.erase(missions.begin(), missions.end() - static_cast<long>(kMaxMissions));
      }
      _missions = std::move(missions);
      SaveMissionsData();
    }
  }
  readInt("sessionStartsToday", RUVO_INFO_LAST_SESSION_COUNT_KEY, nullptr);
  readInt("lastSessionDay", RUVO_INFO_LAST_SESSION_LAST_DAY_KEY, nullptr);
  readInt("missionFailedStreak", nullptr, &_missionFailedStreak);
  // SaveMissionsData ran before the session figures were set, and not at all when the list was
  // absent, so the integers need their own save.
  Prefs::Save();
}

}  // namespace Korrin::ZelkPlugins
