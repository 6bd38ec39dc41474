#pragma once
// The notification text document as the translation tool edits it: the JSON is kept as read
// (member order, other members), entries are checked and new ones slotted in beside their key.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/serialize/json.h"

namespace ampere_translate {

struct MissingText {
  std::string key;
  std::string english;
};

class LocalizationDocument {
 public:
  // Null with `error` naming the file and the field when the document is not usable.
  static std::optional<LocalizationDocument> Read(const std::filesystem::path& file, std::string& error);

  // English entries whose key has no entry in `language`, first English entry per key.
  std::vector<MissingText> Missing(const std::string& language) const;
  // Adds the entry after the last entry of the same key.
  void Add(const std::string& key, const std::string& language, const std::string& value);
  // Writes through a temporary file, so a failed write leaves the old document whole.
  bool Write(const std::filesystem::path& file, std::string& error) const;

 private:
  ampere::Json doc_;
};

}  // namespace ampere_translate
