#include "game/notifications/api_key_mask.h"

#include <vector>

namespace Olvane::GameServices::LocalNotificationSystem {
namespace {

// Unicode's format characters (general category Cf): invisible, so they can split a key.
bool IsFormatCharacter(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kRanges[] = {
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
      {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
      {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
      {0xE0020, 0xE007F},
  };
  for (const Range& r : kRanges)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

// The text as compared: each kept byte, lower-cased, with the offset of the character it came
// from and the offset just past it, so a match can be mapped back onto the original text.
struct Folded {
  std::string bytes;
  std::vector<size_t> begin, end;
};

Folded Fold(std::string_view text) {
  Folded f;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + length > text.size()) length = 1;
    char32_t code = length == 1 ? c : c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (length == 1 || !IsFormatCharacter(code)) {
      for (size_t k = 0; k < length; ++k) {
        char b = text[i + k];
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        f.bytes += b;
        f.begin.push_back(i);
        f.end.push_back(i + length);
      }
    }
    i += length;
  }
  return f;
}

}  // namespace

bool HoldsApiKey(std::string_view text, std::string_view apiKey) {
  std::string key = Fold(apiKey).bytes;
  return !key.empty() && Fold(text).bytes.find(key) != std::string::npos;
}

std::string MaskApiKey(std::string_view text, std::string_view apiKey) {
  std::string key = Fold(apiKey).bytes;
  if (key.empty()) return std::string(text);
  Folded f = Fold(text);
  std::string out;
  size_t copied = 0;  // offset in `text` copied so far
  for (size_t at = f.bytes.find(key); at != std::string::npos; at = f.bytes.find(key, at + key.size())) {
    size_t from = f.begin[at], to = f.end[at + key.size() - 1];
    if (from < copied) continue;
    out.append(text.substr(copied, from - copied));
    out += "***";
    copied = to;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace Olvane::GameServices::LocalNotificationSystem
