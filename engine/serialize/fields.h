#pragma once
// Field reflection. Each component (and resource document, and nested record) lists its
// authored fields once:
//   void Visit(Fields& f) override { f("speed", speed)("target", target)("mode", mode); }
// The same list reads a scene file, writes a live object as JSON and copies objects.
// Supported: numbers, bools, strings, vectors, rotations (Euler degrees), colours, enums (with
// EnumNames), std::vector of any of these, records with a Visit member, Ref<T> to objects and
// components (by path), AssetRef<T> (by path under assets/), and operation bindings.
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/serialize/json.h"

namespace ampere {

class Object;
class Component;

// A problem with one field; the loader adds the file and object path.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Names of an enum's values, for scene files. Either specialise ampere::EnumNames<E> with a
// static `values` array of {name, value} pairs, or, in the enum's own namespace, write
//   AMPERE_ENUM_NAMES(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry})
template <class E>
struct EnumNames;

template <class E>
const auto& EnumValuesOf() {
  if constexpr (requires { EnumNames<E>::values; })
    return EnumNames<E>::values;
  else
    return AmpereEnumNames(E{});
}

// Shared state of one read or write: the field path for messages, references to resolve.
struct FieldContext {
  struct PendingRef {
    std::string field;       // field path, for messages
    std::string objectPath;  // the object whose field this is
    std::string path;        // the referenced object's path
    std::function<bool(Object*)> assign;  // false: the object lacks the wanted component
    std::string wanted;      // the wanted type, for messages
    Object* scope = nullptr;  // relative paths start here (a template's root); null: the scene
  };
  std::vector<PendingRef> refs;
  std::vector<std::function<void()>> validations;  // run after references resolve (may throw)
  // Lists of references read more than once (a template's value, then a scene's override): only
  // the last read's references are assigned, into the list as it is then.
  std::map<const void*, int> listReads;
  std::string objectPath;
  std::string file;  // the scene or template file being read ("prefabs/Basket.json"), for messages
  std::string InFile() const { return file.empty() ? "" : file + ": "; }
  Object* readScope = nullptr;  // reading: where relative reference paths start
  // Writing: paths are written relative to this object (null: from the scene root).
  const Object* scopeRoot = nullptr;
  // Writing a copy: references into the copied subtree are relative ("./Child").
  std::function<std::string(const Object*)> pathOf;
};

class Fields {
 public:
  enum class Mode { Read, Write };
  Fields(Mode mode, Json& node, FieldContext& context, std::string prefix = "")
      : mode_(mode), node_(node), ctx_(context), prefix_(std::move(prefix)) {}

  bool reading() const { return mode_ == Mode::Read; }
  bool writing() const { return mode_ == Mode::Write; }
  Mode mode() const { return mode_; }
  Json& node() { return node_; }
  FieldContext& context() { return ctx_; }
  const std::string& prefix() const { return prefix_; }
  std::string FieldPath(const char* name) const { return prefix_.empty() ? name : prefix_ + "." + name; }

  template <class T>
  Fields& operator()(const char* name, T& value);
  // A number field with the range its reader relies on (a count of at least 0, a layer of 0 to 31):
  // reading a value outside it is an error naming the field.
  template <class T>
  requires std::is_arithmetic_v<T> Fields& operator()(const char* name, T& value, T min, T max);

  // Reading: members that no field claimed (reported as unknown fields by the loader).
  std::vector<std::string> Unclaimed(const std::set<std::string>& ignore = {}) const;

 private:
  Mode mode_;
  Json& node_;
  FieldContext& ctx_;
  std::string prefix_;
  std::set<std::string> claimed_;
};

// Codec<T>::Read(const Json&, T&, FieldContext&, const std::string& fieldPath) throws FieldError;
// Codec<T>::Write(const T&, FieldContext&) returns the JSON value.
template <class T, class = void>
struct Codec;

std::string JsonTypeName(const Json& j);
[[noreturn]] void ThrowFieldError(const std::string& field, const std::string& message);

// The JSON number as a T, or an error naming the field when it does not fit: a 2^40 read into an
// int must not wrap to 0, nor a 1e300 read into a float become infinity.
void ReadWholeNumber(const Json& j, long double min, long double max, long double& out,
                     const std::string& field);
void ReadRealNumber(const Json& j, double limit, double& out, const std::string& field);

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& v, FieldContext&, const std::string& field) {
    if (!j.is_number()) ThrowFieldError(field, "expected a number, found " + JsonTypeName(j));
    if constexpr (std::is_integral_v<T>) {
      long double n = 0;
      ReadWholeNumber(j, static_cast<long double>(std::numeric_limits<T>::lowest()),
                      static_cast<long double>(std::numeric_limits<T>::max()), n, field);
      v = static_cast<T>(n);
    } else {
      double d = 0;
      ReadRealNumber(j, static_cast<double>(std::numeric_limits<T>::max()), d, field);
      v = static_cast<T>(d);
    }
  }
  static Json Write(const T& v, FieldContext&) { return v; }
};

template <>
struct Codec<bool> {
  static void Read(const Json& j, bool& v, FieldContext&, const std::string& field) {
    if (!j.is_boolean()) ThrowFieldError(field, "expected true or false, found " + JsonTypeName(j));
    v = j.get<bool>();
  }
  static Json Write(const bool& v, FieldContext&) { return v; }
};

template <>
struct Codec<std::string> {
  static void Read(const Json& j, std::string& v, FieldContext&, const std::string& field) {
    if (!j.is_string()) ThrowFieldError(field, "expected a string, found " + JsonTypeName(j));
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v, FieldContext&) { return v; }
};

void ReadFloats(const Json& j, float* out, int count, const std::string& field);
template <>
struct Codec<Vec2> {
  static void Read(const Json& j, Vec2& v, FieldContext&, const std::string& f) { ReadFloats(j, &v.x, 2, f); }
  static Json Write(const Vec2& v, FieldContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vec3> {
  static void Read(const Json& j, Vec3& v, FieldContext&, const std::string& f) { ReadFloats(j, &v.x, 3, f); }
  static Json Write(const Vec3& v, FieldContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Vec4> {
  static void Read(const Json& j, Vec4& v, FieldContext&, const std::string& f) { ReadFloats(j, &v.x, 4, f); }
  static Json Write(const Vec4& v, FieldContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations: [x, y, z] Euler degrees, or {"x","y","z","w"} as a quaternion.
template <>
struct Codec<Quat> {
  static void Read(const Json& j, Quat& v, FieldContext&, const std::string& f);
  static Json Write(const Quat& v, FieldContext&);
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> {
  static void Read(const Json& j, Color& v, FieldContext&, const std::string& f);
  static Json Write(const Color& v, FieldContext&);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const Json& j, E& v, FieldContext&, const std::string& field) {
    if (j.is_string()) {
      for (auto& [name, value] : EnumValuesOf<E>())
        if (j.get<std::string>() == name) {
          v = value;
          return;
        }
      std::string names;
      for (auto& [name, value] : EnumValuesOf<E>()) names += (names.empty() ? "" : ", ") + std::string(name);
      ThrowFieldError(field, "unknown value \"" + j.get<std::string>() + "\" (expected one of " + names + ")");
    }
    if (j.is_number_integer()) {
      long double whole = 0;
      ReadWholeNumber(j, std::numeric_limits<int>::lowest(), std::numeric_limits<int>::max(), whole, field);
      int n = static_cast<int>(whole);
      for (auto& [name, value] : EnumValuesOf<E>())
        if (static_cast<int>(value) == n) {
          v = value;
          return;
        }
      ThrowFieldError(field, "unknown value " + std::to_string(n));
    }
    ThrowFieldError(field, "expected a name, found " + JsonTypeName(j));
  }
  static Json Write(const E& v, FieldContext&) {
    for (auto& [name, value] : EnumValuesOf<E>())
      if (value == v) return name;
    return static_cast<int>(v);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, FieldContext& ctx, const std::string& field) {
    if (!j.is_array()) ThrowFieldError(field, "expected a list, found " + JsonTypeName(j));
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) Codec<T>::Read(j[i], v[i], ctx, field + "[" + std::to_string(i) + "]");
  }
  static Json Write(const std::vector<T>& v, FieldContext& ctx) {
    Json out = Json::array();
    for (auto& e : v) out.push_back(Codec<T>::Write(e, ctx));
    return out;
  }
};
template <class T>
struct Codec<std::vector<Ref<T>>> {
  static void Read(const Json& j, std::vector<Ref<T>>& v, FieldContext& ctx, const std::string& field) {
    if (!j.is_array()) ThrowFieldError(field, "expected a list, found " + JsonTypeName(j));
    v.clear();
    v.resize(j.size());
    int read = ++ctx.listReads[&v];
    size_t first = ctx.refs.size();
    for (size_t i = 0; i < j.size(); ++i)
      Codec<Ref<T>>::Read(j[i], v[i], ctx, field + "[" + std::to_string(i) + "]");
    // The element reads point at the elements; a later read reallocates them, so assign by index.
    auto* list = &v;
    auto* reads = &ctx.listReads;
    for (size_t r = first; r < ctx.refs.size(); ++r) {
      size_t index = std::stoul(ctx.refs[r].field.substr(field.size() + 1));
      ctx.refs[r].assign = [list, reads, read, index](Object* o) -> bool {
        if ((*reads)[list] != read || index >= list->size()) return true;  // overridden since
        return AssignRef((*list)[index], o);
      };
    }
  }
  static Json Write(const std::vector<Ref<T>>& v, FieldContext& ctx) {
    Json out = Json::array();
    for (auto& e : v) out.push_back(Codec<Ref<T>>::Write(e, ctx));
    return out;
  }
};
template <>
struct Codec<std::vector<bool>> {
  static void Read(const Json& j, std::vector<bool>& v, FieldContext& ctx, const std::string& field) {
    if (!j.is_array()) ThrowFieldError(field, "expected a list, found " + JsonTypeName(j));
    v.assign(j.size(), false);
    for (size_t i = 0; i < j.size(); ++i) {
      bool b = false;
      Codec<bool>::Read(j[i], b, ctx, field + "[" + std::to_string(i) + "]");
      v[i] = b;
    }
  }
  static Json Write(const std::vector<bool>& v, FieldContext&) {
    Json out = Json::array();
    for (bool e : v) out.push_back(e);
    return out;
  }
};

// Records with their own field list, as JSON objects.
template <class T>
concept Visitable = requires(T& t, Fields& f) { t.Visit(f); } && !std::is_base_of_v<Component, T>;

template <Visitable T>
struct Codec<T> {
  static void Read(const Json& j, T& v, FieldContext& ctx, const std::string& field) {
    if (!j.is_object()) ThrowFieldError(field, "expected an object, found " + JsonTypeName(j));
    Json copy = j;
    Fields f(Fields::Mode::Read, copy, ctx, field);
    v.Visit(f);
    auto extra = f.Unclaimed();
    if (!extra.empty()) ThrowFieldError(field + "." + extra.front(), "unknown field");
  }
  static Json Write(const T& v, FieldContext& ctx) {
    Json out = Json::object();
    Fields f(Fields::Mode::Write, out, ctx);
    const_cast<T&>(v).Visit(f);
    return out;
  }
};

// Path of an object for writing references (relative to the context's scope).
std::string ReferencePath(const Object* target, FieldContext& ctx);
Object* ObjectOf(Component* c);
Object* ObjectOf(Object* o);

// Points a reference at an object, or at its first component of the wanted type.
template <class T>
bool AssignRef(Ref<T>& ref, Object* o);

template <class T>
struct Codec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, FieldContext& ctx, const std::string& field) {
    v.Reset();
    if (j.is_null()) return;
    if (!j.is_string()) ThrowFieldError(field, "expected an object path, found " + JsonTypeName(j));
    Ref<T>* target = &v;
    ctx.refs.push_back({field, ctx.objectPath, j.get<std::string>(),
                        [target](Object* o) -> bool { return AssignRef(*target, o); },
                        WantedName(), ctx.readScope});
  }
  static Json Write(const Ref<T>& v, FieldContext& ctx) {
    T* t = v.get();
    if (!t) return nullptr;
    return ReferencePath(ObjectOf(t), ctx);
  }
  static std::string WantedName();
};

template <class T>
Fields& Fields::operator()(const char* name, T& value) {
  if (mode_ == Mode::Read) {
    claimed_.insert(name);
    if (!node_.is_object()) return *this;
    auto it = node_.find(name);
    if (it == node_.end()) return *this;  // absent: keep the default
    Codec<T>::Read(*it, value, ctx_, FieldPath(name));
  } else {
    node_[name] = Codec<T>::Write(value, ctx_);
  }
  return *this;
}

template <class T>
requires std::is_arithmetic_v<T> Fields& Fields::operator()(const char* name, T& value, T min, T max) {
  bool present = mode_ == Mode::Read && node_.is_object() && node_.contains(name);
  T before = value;
  (*this)(name, value);
  if (present && (value < min || value > max)) {
    std::string found = Json(value).dump();
    value = before;
    ThrowFieldError(FieldPath(name), "expected a value from " + Json(min).dump() + " to " + Json(max).dump() +
                                         ", found " + found);
  }
  return *this;
}

}  // namespace ampere

#define AMPERE_ENUM_NAMES(E, ...)                                                   \
  inline const std::vector<std::pair<const char*, E>>& AmpereEnumNames(E) {       \
    static const std::vector<std::pair<const char*, E>> values = {__VA_ARGS__}; \
    return values;                                                                \
  }

#include "engine/core/object.h"

template <class T>
bool ampere::AssignRef(Ref<T>& ref, Object* o) {
  if constexpr (std::is_same_v<T, Object>) {
    ref.Reset(o);
    return true;
  } else {
    T* c = o->template GetComponent<T>();
    ref.Reset(c);
    return c != nullptr;
  }
}

template <class T>
std::string ampere::Codec<ampere::Ref<T>>::WantedName() {
  if constexpr (std::is_same_v<T, Object>)
    return "object";
  else
    return ComponentTypes::Of<T>().name;
}
