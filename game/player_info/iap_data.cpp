/*
 * Converts purchase records to and from JSON, keeping as much of damaged data as it can. Parse
 * turns text into a document, the wrapper's FromJson finds the list, and IAPData::FromJson reads
 * each record; problems on this path are logged under the caller's context. Check is the strict
 * counterpart, which returns the first wrong type as text and logs nothing.
 */
#include "game/player_info/iap_data.h"

#include "game/player_info/ruvo_value.h"
#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

using ampere::Json;
using ampere::Log;
using ampere::Str;

namespace {

// The order must match the texts array in FromJson, which pairs the two by index, so a new text
// member goes in both.
const char* const kTextMembers[] = {"mainId", "id", "name", "description", "transactionId"};

}  // namespace

RuvoMap IAPData::ToValue() const {
  return RuvoMap{{"mainId", mainId},
                 {"id", id},
                 {"name", name},
                 {"description", description},
                 {"transactionId", transactionId},
                 {"priceInUsd", priceInUsd},
                 {"isSubscription", isSubscription},
                 {"timestampMillis", timestampMillis}};
}

// Through the value tree so the float price is written as its shortest decimal.
Json IAPData::ToJson() const { return ToJsonNode(ToValue()); }

// Missing members are accepted, so an object with no members passes. Text members are tested
// first: a node with both a wrong id and a wrong price reports the id.
std::string IAPData::Check(const Json& node) {
  if (!node.is_object()) return "expected an object";
  for (const char* m : kTextMembers)
    if (node.contains(m) && !node[m].is_string()) return Str(m, ": expected a string");
  if (node.contains("priceInUsd") && !node["priceInUsd"].is_number()) return "priceInUsd: expected a number";
  if (node.contains("isSubscription") && !node["isSubscription"].is_boolean())
    return "isSubscription: expected true or false";
  if (node.contains("timestampMillis") && !node["timestampMillis"].is_number_integer())
    return "timestampMillis: expected an integer";
  return "";
}

IAPData IAPData::FromJson(const Json& node, const std::string& context) {
  IAPData d;
  auto wrong = [&](const char* member, const char* expected) {
    Log::Warning(Str(context, ": purchase member \"", member, "\" is not ", expected, "; using the default"));
  };
  std::string* texts[] = {&d.mainId, &d.id, &d.name, &d.description, &d.transactionId};
  for (size_t i = 0; i < std::size(kTextMembers); ++i) {
    auto it = node.find(kTextMembers[i]);
    // A missing member keeps its default silently. A JSON null is present but not a string, so it
    // gets the warning.
    if (it == node.end()) continue;
    if (it->is_string()) {
      *texts[i] = it->get<std::string>();
    } else {
      wrong(kTextMembers[i], "a string");
    }
  }
  if (auto it = node.find("priceInUsd"); it != node.end()) {
    // Whole numbers pass too, so 5 is read as 5.0, while the text "5" is refused.
    if (it->is_number()) {
      d.priceInUsd = it->get<float>();
    } else {
      wrong("priceInUsd", "a number");
    }
  }
  if (auto it = node.find("isSubscription"); it != node.end()) {
    if (it->is_boolean()) {
      d.isSubscription = it->get<bool>();
    } else {
      wrong("isSubscription", "true or false");
    }
  }
  if (auto it = node.find("timestampMillis"); it != node.end()) {
    // A number with a fraction is refused, not cut: 1.5 leaves the timestamp at 0.
    if (it->is_number_integer()) {
      d.timestampMillis = it->get<long long>();
    } else {
      wrong("timestampMillis", "an integer");
    }
  }
  return d;
}

Json IAPDataListWrapper::ToJson() const {
  Json items = Json::array();
  for (const IAPData& d : list) items.push_back(d.ToJson());
  return {{"list", std::move(items)}};
}

IAPDataListWrapper IAPDataListWrapper::FromJson(const Json& doc, const std::string& context) {
  IAPDataListWrapper out;
  if (!doc.is_object() || !doc.contains("list") || !doc["list"].is_array()) {
    Log::Error(context + ": the purchase data has no \"list\" array; no purchases read");
    return out;
  }
  for (const auto& item : doc["list"]) {
    // A bad item is dropped alone; the items around it are kept in their order.
    if (!item.is_object()) {
      Log::Warning(context + ": skipping a purchase that is not an object: " + item.dump());
      continue;
    }
    out.list.push_back(IAPData::FromJson(item, context));
  }
  return out;
}

IAPDataListWrapper IAPDataListWrapper::Parse(const std::string& text, const std::string& context) {
  // Empty text gives an empty list without a log line, unlike text that cannot be parsed.
  if (text.empty()) return {};
  // The false argument turns exceptions off, so broken text comes back as a discarded value.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error(context + ": the purchase data is not readable JSON; no purchases read");
    return {};
  }
  return FromJson(doc, context);
}

}  // namespace Korrin::ZelkPlugins
