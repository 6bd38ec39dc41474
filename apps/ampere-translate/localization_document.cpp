/*
 * Loads a notification text document, finds English texts that lack a language, slots in new
 * entries and saves the result. Read does the checking and the other methods rely on it: they
 * index "entries" and take the members as strings without testing again. Changes made by Add stay
 * in memory until Write.
 */
#include "apps/ampere-translate/localization_document.h"

#include <fstream>
#include <set>
#include <system_error>

namespace ampere_translate {

std::optional<LocalizationDocument> LocalizationDocument::Read(const std::filesystem::path& file,
                                                               std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  LocalizationDocument d;
  ampere::JsonRead read = ampere::ParseJson(in);
  if (!read.ok() || !read.value.is_object()) {
    error = file.string() + ": not a JSON object" + (read.ok() ? "" : " (" + read.error + ")");
    return std::nullopt;
  }
  d.doc_ = std::move(read.value);
  auto type = d.doc_.find("type");
  if (type == d.doc_.end() || *type != "NotificationLocalizationConfig") {
    error = file.string() + ": field \"type\": expected \"NotificationLocalizationConfig\"";
    return std::nullopt;
  }
  auto entries = d.doc_.find("entries");
  // A document without "entries" gets an empty list, because Missing and Add index the member
  // without looking for it first.
  if (entries == d.doc_.end())
    d.doc_["entries"] = ampere::Json::array();
  else if (!entries->is_array()) {
    error = file.string() + ": field \"entries\": expected a list";
    return std::nullopt;
  }
  const auto& list = d.doc_["entries"];
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = file.string() + ": field \"entries[" + std::to_string(i) + "]";
    if (!list[i].is_object()) {
      error = at + "\": expected an object";
      return std::nullopt;
    }
    // Each of the three may be absent and then reads as an empty string later; a null or a number
    // is refused, with a message such as field "entries[2].key": expected a string.
    for (const char* name : {"key", "language", "value"}) {
      auto it = list[i].find(name);
      if (it != list[i].end() && !it->is_string()) {
        error = at + "." + name + "\": expected a string";
        return std::nullopt;
      }
    }
  }
  return d;
}

std::vector<MissingText> LocalizationDocument::Missing(const std::string& language) const {
  std::set<std::string> present, seen;
  // Collects the keys that already have the language, so the second pass can skip them wherever
  // their entries stand.
  for (auto& e : doc_["entries"])
    if (e.value("language", "") == language) present.insert(e.value("key", ""));
  std::vector<MissingText> out;
  for (auto& e : doc_["entries"]) {
    std::string key = e.value("key", "");
    // With English a, Spanish a and two English b entries, asking for Spanish gives b once, with
    // the text of its first entry.
    if (e.value("language", "") != "English" || present.count(key) || !seen.insert(key).second) continue;
    out.push_back({key, e.value("value", "")});
  }
  return out;
}

void LocalizationDocument::Add(const std::string& key, const std::string& language,
                               const std::string& value) {
  auto& list = doc_["entries"];
  // An unknown key goes to the end. With keys a, b, a, c, adding a ends with at = 3, between the
  // second a and c.
  size_t at = list.size();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].value("key", "") == key) at = i + 1;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
              ampere::Json{{"key", key}, {"language", language}, {"value", value}});
}

bool LocalizationDocument::Write(const std::filesystem::path& file, std::string& error) const {
  auto temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    // Invalid UTF-8 is replaced instead of making dump throw.
    out << doc_.dump(2, ' ', false, ampere::Json::error_handler_t::replace) << '\n';
    if (!out.flush()) {
      error = temp.string() + ": cannot be written";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message is built before the remove below, which overwrites ec.
    error = file.string() + ": cannot be replaced: " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace ampere_translate
