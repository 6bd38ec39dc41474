/*
 * Writes mission entries as JSON and reads them back one by one, so a bad entry costs only itself.
 */
#include "game/player_info/mission_entry.h"

#include "game/player_info/ruvo_value.h"
#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

ampere::Json MissionEntryList::ToJson() const {
  ampere::Json list = ampere::Json::array();
  for (const MissionEntry& e : missions) list.push_back({{"missionId", e.missionId}, {"date", e.date}});
  return {{"missions", std::move(list)}};
}

// Entries are appended, so out keeps what it already held. If the second of three items lacks a
// date, out gains two entries, the warning names index 1 and the result is false.
bool MissionEntryList::ReadEntries(const ampere::Json& array, const std::string& context,
                                   std::vector<MissionEntry>& out) {
  bool allRead = true;
  size_t index = 0;
  for (const auto& item : array) {
    MissionEntry e;
    if (!item.is_object() || !ReadInt(item, "missionId", e.missionId) || !ReadInt(item, "date", e.date)) {
      ampere::Log::Warning(ampere::Str(context, ": skipping mission entry ", index,
                                       " (needs integer \"missionId\" and \"date\"): ", item.dump()));
      allRead = false;
    } else {
      out.push_back(e);
    }
    ++index;
  }
  return allRead;
}

}  // namespace Korrin::ZelkPlugins
