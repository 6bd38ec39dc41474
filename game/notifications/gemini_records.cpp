/*
 * Converts between the Gemini records and JSON text. Writing builds a small tree and dumps it;
 * reading parses the whole text and then walks it with helpers that each handle one kind of field.
 * The helpers pass a growing path down, so a mismatch deep in the answer is reported with its
 * place, for example "candidates[0].content.parts[1].text: expected a string". Missing fields are
 * tolerated, but a single field of the wrong kind throws and no partial response is returned.
 */
#include "game/notifications/gemini_records.h"

#include <limits>
#include <stdexcept>
#include <type_traits>

#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {
namespace {

using ampere::Json;

// Absent (or null) fields keep their defaults; fields of the wrong kind fail the parse.
void Read(const Json& j, const char* name, std::string& out, const std::string& path) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_string()) throw std::runtime_error(path + name + ": expected a string");
  out = it->get<std::string>();
}

// Serves both int and float fields; the range checks are compiled in for integer types alone,
// because converting an out-of-range value to int would not keep it.
template <class Number>
void ReadNumber(const Json& j, const char* name, Number& out, const std::string& path) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_number()) throw std::runtime_error(path + name + ": expected a number");
  if constexpr (std::is_integral_v<Number>) {
    // A fractional number is accepted for an integer field and loses its fraction, so 12.7 is
    // stored as 12. The range must be tested first, since converting a double that does not fit an
    // int is undefined. The negated test would also reject NaN, which fails both comparisons.
    if (it->is_number_float()) {
      double d = it->get<double>();
      if (!(d >= std::numeric_limits<Number>::min() && d <= std::numeric_limits<Number>::max()))
        throw std::runtime_error(path + name + ": number out of range");
    } else if (it->is_number_unsigned()
                   ? it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<Number>::max())
                   : (it->get<int64_t>() < std::numeric_limits<Number>::min() ||
                      it->get<int64_t>() > std::numeric_limits<Number>::max())) {
      // Signed and unsigned values are compared in their own 64-bit type, so no large value wraps
      // before the test. With a 32-bit int, 3000000000 exceeds 2147483647 and ends here.
      throw std::runtime_error(path + name + ": number out of range");
    }
  }
  out = it->get<Number>();
}

// Appends to the list rather than replacing it, so the caller passes an empty one. The path given
// to readItem already ends in a dot, which lets it add a bare field name.
template <class T, class Fn>
void ReadList(const Json& j, const char* name, std::vector<T>& out, const std::string& path, Fn readItem) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_array()) throw std::runtime_error(path + name + ": expected a list");
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& item = (*it)[i];
    std::string itemPath = path + name + "[" + std::to_string(i) + "].";
    if (!item.is_object()) throw std::runtime_error(itemPath + ": expected an object");
    out.push_back(readItem(item, itemPath));
  }
}

// The result points into j and is valid only while that tree lives and is not changed; null means
// the object is absent or null, which is not an error.
const Json* Object(const Json& j, const char* name, const std::string& path) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return nullptr;
  if (!it->is_object()) throw std::runtime_error(path + name + ": expected an object");
  return &*it;
}

// Both token detail types have the same two fields, so one template fills either and is passed to
// ReadList as its readItem.
template <class Details>
Details ReadDetails(const Json& j, const std::string& path) {
  Details d;
  Read(j, "modality", d.modality, path);
  ReadNumber(j, "tokenCount", d.tokenCount, path);
  return d;
}

}  // namespace

// One text "Hi" becomes {"contents":[{"parts":[{"text":"Hi"}]}]}.
std::string ToJson(const GeminiRequest& request) {
  Json contents = Json::array();
  for (auto& c : request.contents) {
    Json parts = Json::array();
    for (auto& p : c.parts) parts.push_back(Json{{"text", p.text}});
    contents.push_back(Json{{"parts", parts}});
  }
  // Invalid UTF-8 in a text is replaced rather than failing the whole request.
  return Json{{"contents", contents}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

GeminiResponse ParseGeminiResponse(const std::string& json) {
  Json root;
  try {
    root = Json::parse(json);
  } catch (const Json::parse_error& e) {
    // Rethrown as the exception type that the header promises, so syntax errors and field
    // mismatches reach the caller alike.
    throw std::runtime_error(e.what());
  }
  if (!root.is_object()) throw std::runtime_error("expected a JSON object at the top level");
  GeminiResponse r;
  ReadList(root, "candidates", r.candidates, "", [](const Json& j, const std::string& path) {
    Candidate c;
    if (const Json* content = Object(j, "content", path)) {
      // Set even when the object is empty, which tells an empty "content" from one that was left
      // out.
      c.hasContent = true;
      ReadList(*content, "parts", c.content.parts, path + "content.",
               [](const Json& pj, const std::string& pp) {
                 Part p;
                 Read(pj, "text", p.text, pp);
                 return p;
               });
      Read(*content, "role", c.content.role, path + "content.");
    }
    Read(j, "finishReason", c.finishReason, path);
    ReadNumber(j, "avgLogprobs", c.avgLogprobs, path);
    return c;
  });
  if (const Json* usage = Object(root, "usageMetadata", "")) {
    UsageMetadata& u = r.usageMetadata;
    ReadNumber(*usage, "promptTokenCount", u.promptTokenCount, "usageMetadata.");
    ReadNumber(*usage, "candidatesTokenCount", u.candidatesTokenCount, "usageMetadata.");
    ReadNumber(*usage, "totalTokenCount", u.totalTokenCount, "usageMetadata.");
    ReadList(*usage, "promptTokensDetails", u.promptTokensDetails, "usageMetadata.",
             ReadDetails<PromptTokensDetails>);
    ReadList(*usage, "candidatesTokensDetails", u.candidatesTokensDetails, "usageMetadata.",
             ReadDetails<CandidatesTokensDetails>);
  }
  Read(root, "modelVersion", r.modelVersion, "");
  Read(root, "responseId", r.responseId, "");
  return r;
}

}  // namespace Olvane::GameServices::LocalNotificationSystem
