#pragma once
// One recorded in-app purchase, and the stored list of them.
#include <string>
#include <vector>

#include "game/player_info/ruvo_value.h"
#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

struct IAPData {
  static constexpr const char* PLAYER_PREFS_KEY = "IAP_RUVO_DATA_PLAYER_PREFS";

  std::string mainId;
  std::string id;
  std::string name;
  std::string description;
  std::string transactionId;
  float priceInUsd = 0;  // 0 when the conversion failed
  bool isSubscription = false;
  long long timestampMillis = 0;  // Unix epoch milliseconds

  RuvoMap ToValue() const;  // members in the order above
  ampere::Json ToJson() const;
  // Reads one purchase; a member of the wrong type keeps its default and is named in a warning.
  static IAPData FromJson(const ampere::Json& node, const std::string& context);
  // The first problem with `node` as a purchase ("priceInUsd: expected a number"), or "".
  static std::string Check(const ampere::Json& node);
};

struct IAPDataListWrapper {
  std::vector<IAPData> list;

  // {"list":[…]}
  ampere::Json ToJson() const;
  // The purchases of a stored or restored text; empty (with an error line naming `context`) when
  // the text is missing, unreadable or holds no list.
  static IAPDataListWrapper Parse(const std::string& text, const std::string& context);
  static IAPDataListWrapper FromJson(const ampere::Json& doc, const std::string& context);
};

}  // namespace Korrin::ZelkPlugins
