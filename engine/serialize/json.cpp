#include "engine/serialize/json.h"

#include <iterator>
#include <optional>
#include <vector>

namespace ampere {
namespace {

// Builds the tree like nlohmann's own DOM parser, but tracks the path to the value being read and
// stops at the depth limit, so neither the parser nor later recursive walks can blow the stack.
class BoundedBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit BoundedBuilder(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return Place(nullptr) != nullptr; }
  bool boolean(bool v) { return Place(v) != nullptr; }
  bool number_integer(number_integer_t v) { return Place(v) != nullptr; }
  bool number_unsigned(number_unsigned_t v) { return Place(v) != nullptr; }
  bool number_float(number_float_t v, const string_t&) { return Place(v) != nullptr; }
  bool string(string_t& v) { return Place(std::move(v)) != nullptr; }
  bool binary(binary_t& v) { return Place(Json::binary(std::move(v))) != nullptr; }

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool key(string_t& k) {
    frames_.back().key = k;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // nlohmann's messages start with "[json.exception.<kind>.<id>] "; the id is all we keep.
    std::string what = e.what();
    if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    if (e.id == 406) what = "number out of range (does not fit a double)";
    Fail(what, position);
    return false;
  }

  Json root;
  std::string error;

 private:
  struct Frame {
    Json* value;
    std::string key;
    std::size_t index = 0;
  };

  // The member being read: a key per object, an index per array ("missions[3].date").
  std::string Path() const {
    std::string path;
    for (const Frame& f : frames_) {
      bool innermost = &f == &frames_.back();
      if (f.value->is_object() && !f.key.empty()) {
        path += (path.empty() ? "" : ".") + f.key;
      } else if (f.value->is_array()) {
        // A child still open was already counted; the element being parsed was not.
        path += "[" + std::to_string(innermost ? f.index : f.index - 1) + "]";
      }
    }
    return path;
  }

  void Fail(const std::string& what, std::optional<std::size_t> at) {
    if (!error.empty()) return;
    std::string path = Path();
    error = what + (at ? " at byte " + std::to_string(*at) : "") + (path.empty() ? "" : " in " + path);
  }

  Json* Place(Json v) {
    if (frames_.empty()) {
      root = std::move(v);
      return &root;
    }
    Frame& top = frames_.back();
    if (top.value->is_array()) {
      ++top.index;
      top.value->push_back(std::move(v));
      return &top.value->back();
    }
    Json& slot = (*top.value)[top.key];
    slot = std::move(v);
    return &slot;
  }

  bool Open(Json container) {
    if (static_cast<int>(frames_.size()) >= maxDepth_) {
      Fail("nested deeper than " + std::to_string(maxDepth_) + " levels", std::nullopt);
      return false;
    }
    Json* placed = Place(std::move(container));
    frames_.push_back(Frame{placed, {}, 0});
    return true;
  }

  bool Close() {
    frames_.pop_back();
    return true;
  }

  int maxDepth_;
  std::vector<Frame> frames_;
};

}  // namespace

JsonRead ParseJson(std::string_view text, int maxDepth) {
  BoundedBuilder builder(maxDepth);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &builder);
  } catch (const std::exception& e) {  // the SAX interface reports through parse_error; belt and braces
    builder.error = e.what();
  }
  JsonRead out;
  if (ok && builder.error.empty()) {
    out.value = std::move(builder.root);
    return out;
  }
  out.error = builder.error.empty() ? "malformed JSON" : builder.error;
  return out;
}

std::string Utf8OrEscaped(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  auto continuation = [&](size_t i) { return i < bytes.size() && (at(i) & 0xC0) == 0x80; };
  for (size_t i = 0; i < bytes.size();) {
    unsigned char c = at(i);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool valid = length > 0;
    for (size_t k = 1; valid && k < length; ++k) valid = continuation(i + k);
    if (valid && length > 1) {
      // No overlong forms, no surrogates, nothing past U+10FFFF: what a JSON writer accepts.
      unsigned char d = at(i + 1);
      if (length == 2) valid = c >= 0xC2;
      if (length == 3) valid = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d >= 0xA0);
      if (length == 4) valid = c <= 0xF4 && !(c == 0xF0 && d < 0x90) && !(c == 0xF4 && d >= 0x90);
    }
    if (valid) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xF];
      ++i;
    }
  }
  return out;
}

JsonRead ParseJson(std::istream& in, int maxDepth) {
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {  // a stream on a folder throws from its first read
    JsonRead out;
    out.error = std::string("cannot read the stream: ") + e.what();
    return out;
  }
  return ParseJson(text, maxDepth);
}

}  // namespace ampere
