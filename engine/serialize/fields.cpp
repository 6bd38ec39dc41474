/*
 * Checks and converts JSON values for the field codecs and writes rotations, colours and reference
 * paths back. The number readers do the range checks, and the list, rotation and colour readers
 * build on them. Bad input leaves by ThrowFieldError, whose message names the field.
 * Fields::Unclaimed then tells which members no field asked for.
 */
#include "engine/serialize/fields.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/object.h"

namespace ampere {

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a number";
    default: return "an unsupported value";
  }
}

void ThrowFieldError(const std::string& field, const std::string& message) {
  throw FieldError("field \"" + field + "\": " + message);
}

// Works in long double so that one function serves each integer type; the caller passes the type's
// limits and casts the result afterwards.
void ReadWholeNumber(const Json& j, long double min, long double max, long double& out,
                     const std::string& field) {
  long double n = 0;
  // Unsigned comes first because is_number_integer is also true for unsigned values, and one above
  // the signed maximum would turn negative as long long. Integers skip the double path, which
  // would round beyond 2^53.
  if (j.is_number_unsigned())
    n = static_cast<long double>(j.get<unsigned long long>());
  else if (j.is_number_integer())
    n = static_cast<long double>(j.get<long long>());
  else {
    double d = j.get<double>();
    // A float without a fraction is accepted: 3.0 reads as 3, while 3.5 is an error.
    if (!std::isfinite(d) || d != std::trunc(d))
      ThrowFieldError(field, "expected a whole number, found " + j.dump());
    n = d;
  }
  if (n < min || n > max)
    ThrowFieldError(field, "expected a whole number from " + Json(static_cast<long long>(min)).dump() +
                               " to " + Json(static_cast<unsigned long long>(max)).dump() + ", found " +
                               j.dump());
  out = n;
}

void ReadRealNumber(const Json& j, double limit, double& out, const std::string& field) {
  double d = j.get<double>();
  if (!std::isfinite(d) || d > limit || d < -limit)
    ThrowFieldError(field, "number out of range: " + j.dump());
  out = d;
}

// Writes `count` consecutive floats, so `out` must have room for them. Elements are stored as they
// pass: an error at the third leaves the first two already changed.
void ReadFloats(const Json& j, float* out, int count, const std::string& field) {
  if (!j.is_array() || static_cast<int>(j.size()) != count)
    ThrowFieldError(field, "expected a list of " + std::to_string(count) + " numbers, found " + JsonTypeName(j));
  for (int i = 0; i < count; ++i) {
    if (!j[i].is_number()) ThrowFieldError(field, "expected numbers, found " + JsonTypeName(j[i]));
    double d = 0;
    ReadRealNumber(j[i], std::numeric_limits<float>::max(), d, field);
    out[i] = static_cast<float>(d);
  }
}

void Codec<Quat>::Read(const Json& j, Quat& v, FieldContext&, const std::string& f) {
  if (j.is_object()) {
    float q[4] = {0, 0, 0, 1};
    const char* names[4] = {"x", "y", "z", "w"};
    for (int i = 0; i < 4; ++i) {
      if (!j.contains(names[i]) || !j[names[i]].is_number()) ThrowFieldError(f, "a quaternion needs numbers x, y, z, w");
      double d = 0;
      ReadRealNumber(j[names[i]], std::numeric_limits<float>::max(), d, f);
      q[i] = static_cast<float>(d);
    }
    // The constructor takes w first, whereas `q` holds x, y, z, w.
    Quat r(q[3], q[0], q[1], q[2]);
    // Normalising divides by the length, so a near-zero quaternion has to be refused first.
    if (glm::length(r) < 1e-6f) ThrowFieldError(f, "a quaternion of length zero");
    v = glm::normalize(r);
    return;
  }
  Vec3 e;
  ReadFloats(j, &e.x, 3, f);
  v = math::Euler(e);
}

Json Codec<Quat>::Write(const Quat& v, FieldContext&) {
  Vec3 e = math::EulerAngles(v);
  // Three decimals hide conversion noise: 89.99999 is written as 90.
  auto round = [](float a) { return std::round(a * 1000.0f) / 1000.0f; };
  return Json::array({round(e.x), round(e.y), round(e.z)});
}

void Codec<Color>::Read(const Json& j, Color& v, FieldContext&, const std::string& f) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    bool ok = s.size() == 7 || s.size() == 9;
    ok = ok && s[0] == '#';
    if (ok) {
      // The digits are checked beforehand because sscanf would stop quietly at a bad one and leave
      // the later channels at their initial values.
      for (size_t i = 1; i < s.size(); ++i) ok = ok && std::isxdigit(static_cast<unsigned char>(s[i]));
    }
    if (ok) {
      // "#FF8000" gives 255, 128, 0 and keeps alpha at 255, so the colour is about (1, 0.502, 0,
      // 1).
      std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
      if (s.size() == 9) std::sscanf(s.c_str() + 7, "%2x", &a);
    }
    if (!ok) ThrowFieldError(f, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  // Three numbers mean an opaque colour. Anything else goes to the four-number read, which also
  // reports wrong types and lengths.
  if (j.is_array() && j.size() == 3) {
    float c[3];
    ReadFloats(j, c, 3, f);
    v = {c[0], c[1], c[2], 1};
    return;
  }
  float c[4];
  ReadFloats(j, c, 4, f);
  v = {c[0], c[1], c[2], c[3]};
}

Json Codec<Color>::Write(const Color& v, FieldContext&) { return Json::array({v.r, v.g, v.b, v.a}); }

// Meaningful only after Visit has run in read mode, since that is what fills `claimed_`. A node
// that is not an object has no members to report.
std::vector<std::string> Fields::Unclaimed(const std::set<std::string>& ignore) const {
  std::vector<std::string> out;
  if (!node_.is_object()) return out;
  for (auto it = node_.begin(); it != node_.end(); ++it)
    if (!claimed_.count(it.key()) && !ignore.count(it.key())) out.push_back(it.key());
  return out;
}

Object* ObjectOf(Component* c) { return c ? &c->object() : nullptr; }
Object* ObjectOf(Object* o) { return o; }

// A null target gives an empty path. The context's own `pathOf` takes precedence over the absolute
// form.
std::string ReferencePath(const Object* target, FieldContext& ctx) {
  if (!target) return {};
  if (ctx.pathOf) return ctx.pathOf(target);
  return "/" + target->Path();
}

}  // namespace ampere
