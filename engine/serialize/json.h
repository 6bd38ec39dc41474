#pragma once
// JSON for the engine and the game: nlohmann's ordered variant keeps documents' member order.
#include <istream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ampere {
using Json = nlohmann::ordered_json;

// Far deeper than any document we write or ship (they nest fewer than 20 levels), shallow enough
// that code walking a tree recursively never runs out of stack.
constexpr int kJsonMaxDepth = 128;

struct JsonRead {
  Json value;         // null when the text was refused
  std::string error;  // empty on success; else says where: byte offset and the member path
  bool ok() const { return error.empty(); }
};

// Every reader of outside JSON (files, stored values, answers from services) parses through this:
// it never throws, refuses documents nested deeper than `maxDepth`, and reports numbers that do
// not fit a double (1e400) and syntax errors with the byte offset and the member they are in,
// for instance "number overflow at byte 24 in gameProgressionData.missions[3].date".
JsonRead ParseJson(std::string_view text, int maxDepth = kJsonMaxDepth);
JsonRead ParseJson(std::istream& in, int maxDepth = kJsonMaxDepth);  // the rest of the stream

// Text a JSON document can hold: valid UTF-8 as it is, every byte that is not part of a valid
// UTF-8 sequence written as the four characters \xNN (a stored string may be any bytes, and
// dumping one that is not UTF-8 would throw).
std::string Utf8OrEscaped(std::string_view bytes);

}  // namespace ampere
