#pragma once
// The missions the player started, each with the last day (yyMMdd) it was started on.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

struct MissionEntry {
  int missionId = 0;
  int date = 0;
  bool operator==(const MissionEntry&) const = default;
};

struct MissionEntryList {
  std::vector<MissionEntry> missions;

  // {"missions":[{"missionId":…,"date":…},…]}
  ampere::Json ToJson() const;
  // Reads the entries of a JSON array; entries that are not {"missionId": int, "date": int} are
  // skipped with a warning naming `context`. Returns false when any was skipped.
  static bool ReadEntries(const ampere::Json& array, const std::string& context,
                          std::vector<MissionEntry>& out);
};

}  // namespace Korrin::ZelkPlugins
