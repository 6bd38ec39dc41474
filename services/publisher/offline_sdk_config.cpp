/*
 * Turns one or two JSON documents into the settings the offline SDK runs on. The loader merges the
 * override into the base document as JSON first and parses the result, so the checks see one
 * combined document. The small readers share a convention: an absent member leaves the output as
 * it was and counts as success, while a member of the wrong shape fills `error` and ends the
 * parse. The loader's caller gets no failure flag, just default settings and a log line.
 */
#include "services/publisher/offline_sdk_config.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace ampere::services {
namespace {

std::optional<Json> ReadDocument(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  JsonRead read = ParseJson(text.str());
  if (!read.ok()) {
    error = file.string() + ": not valid JSON (" + read.error + ")";
    return std::nullopt;
  }
  Json doc = std::move(read.value);
  // Valid JSON such as `[]` or `3` stops here, because the merge and the member lookups that
  // follow work on an object.
  if (!doc.is_object()) {
    error = file.string() + ": expected a JSON object";
    return std::nullopt;
  }
  return doc;
}

// `where` ends inside an open quote, and the name plus a closing quote completes it: `field
// "rewarded.` with `ready` gives `field "rewarded.ready": expected true or false`.
bool ReadBool(const Json& parent, const char* name, const std::string& where, bool& out, std::string& error) {
  auto it = parent.find(name);
  if (it == parent.end()) return true;
  if (!it->is_boolean()) {
    error = where + name + "\": expected true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

// Both bounds are allowed, so 0 and 3600 pass and -0.5 fails. On failure `out` keeps its earlier
// value.
bool ReadSeconds(const Json& parent, const char* name, const std::string& where, double& out,
                 std::string& error) {
  auto it = parent.find(name);
  if (it == parent.end()) return true;
  if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 3600) {
    error = where + name + "\": expected a number of seconds from 0 to 3600";
    return false;
  }
  out = it->get<double>();
  return true;
}

// The position of the matching name becomes the enum value, so `names` must follow the enum's
// numeric order from 0 without gaps. With the consent names, "NPA" is at index 1 and gives
// static_cast<E>(1). The match is case-sensitive.
template <class E, size_t N>
bool ReadName(const Json& parent, const char* name, const std::string& where, const char* const (&names)[N],
              E& out, std::string& error) {
  auto it = parent.find(name);
  if (it == parent.end()) return true;
  if (it->is_string())
    for (size_t i = 0; i < N; ++i)
      if (it->get<std::string>() == names[i]) {
        out = static_cast<E>(i);
        return true;
      }
  // Reached both for an unknown string and for a value that is not a string; the message lists the
  // accepted names.
  std::string all;
  for (auto* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
  error = where + name + "\": expected one of " + all;
  return false;
}

// Null means the section is absent, which is fine. A section of the wrong type still returns a
// pointer, with `error` set, so the caller must test `error` before reading from it. That test
// works only if `error` was empty on entry.
const Json* Section(const Json& doc, const char* name, const std::string& label, std::string& error) {
  auto it = doc.find(name);
  if (it == doc.end()) return nullptr;
  if (!it->is_object()) error = label + ": field \"" + name + "\": expected an object";
  return &*it;
}

}  // namespace

bool ParseOfflineSdkConfig(const Json& doc, const std::string& label, OfflineSdkConfig& out,
                           std::string& error) {
  // Filled in a local and moved to `out` at the end, so a failed parse leaves the caller's
  // settings untouched.
  OfflineSdkConfig c;
  if (const Json* remote = Section(doc, "remote", label, error)) {
    if (!error.empty()) return false;
    for (auto it = remote->begin(); it != remote->end(); ++it) {
      // The range is tested on the 64-bit value before it is narrowed to int: 2147483648 is
      // refused instead of wrapping to a negative number.
      if (!it->is_number_integer() || it->get<long long>() < INT32_MIN || it->get<long long>() > INT32_MAX) {
        error = label + ": field \"remote." + it.key() + "\": expected a whole number";
        return false;
      }
      c.remote[it.key()] = it->get<int>();
    }
  }
  std::string where = label + ": field \"";
  if (!ReadSeconds(doc, "readyDelaySeconds", where, c.readyDelaySeconds, error)) return false;
  if (!ReadBool(doc, "online", where, c.online, error)) return false;
  if (const Json* rv = Section(doc, "rewarded", label, error)) {
    if (!error.empty()) return false;
    if (!ReadBool(*rv, "ready", where + "rewarded.", c.rewardedReady, error) ||
        !ReadBool(*rv, "watched", where + "rewarded.", c.rewardedWatched, error) ||
        !ReadSeconds(*rv, "seconds", where + "rewarded.", c.rewardedSeconds, error))
      return false;
  }
  if (const Json* is = Section(doc, "interstitial", label, error)) {
    if (!error.empty()) return false;
    if (!ReadBool(*is, "ready", where + "interstitial.", c.interstitialReady, error) ||
        !ReadSeconds(*is, "seconds", where + "interstitial.", c.interstitialSeconds, error))
      return false;
  }
  if (const Json* privacy = Section(doc, "privacy", label, error)) {
    if (!error.empty()) return false;
    // The order of these two lists is part of their meaning, since ReadName casts the index to the
    // enum. Keep them in step with ConsentType and ConsentFormType.
    static const char* const kConsent[] = {"UA", "NPA", "PA", "NE", "UNKNOWN"};
    static const char* const kForms[] = {"NONE", "ANY", "NO_PURCHASE"};
    if (!ReadName(*privacy, "consent", where + "privacy.", kConsent, c.consent, error) ||
        !ReadName(*privacy, "consentForm", where + "privacy.", kForms, c.consentForm, error) ||
        !ReadBool(*privacy, "ageGate", where + "privacy.", c.ageGate, error))
      return false;
  }
  out = std::move(c);
  return true;
}

OfflineSdkConfig LoadOfflineSdkConfig(const std::filesystem::path& file,
                                      const std::optional<std::filesystem::path>& overrideFile) {
  std::string error;
  auto doc = ReadDocument(file, error);
  if (doc && overrideFile) {
    // The override is a merge patch: {"remote": {"a": 2}} changes `a` and keeps the other remote
    // keys, and a null removes a member so that its default applies again. If the override cannot
    // be read, the base document is dropped too.
    auto over = ReadDocument(*overrideFile, error);
    if (over)
      doc->merge_patch(*over);
    else
      doc.reset();
  }
  OfflineSdkConfig config;
  if (doc) {
    std::string label = overrideFile ? file.string() + " with " + overrideFile->string() : file.string();
    if (ParseOfflineSdkConfig(*doc, label, config, error)) return config;
  }
  // Parser messages can span lines; flattening them keeps the report to one log line.
  for (char& ch : error)
    if (ch == '\n') ch = ' ';
  Log::Error("publisher SDK: remote configuration unusable (" + error +
             "); every remote switch reads 0 and the ready event still comes");
  return OfflineSdkConfig{};
}

}  // namespace ampere::services
