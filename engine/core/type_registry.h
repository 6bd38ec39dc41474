#pragma once
// The registry of component types: their names (as written in scene files), factories,
// execution order, and the operations that may be called by name. One name registry serves
// delayed calls, UI button bindings and animation events.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

namespace ampere {

class Component;

// The argument an operation may take: none, or one int, float, string or bool.
using OpArg = std::variant<std::monostate, int, float, std::string, bool>;
enum class OpArgKind { None, Int, Float, String, Bool };
const char* OpArgKindName(OpArgKind kind);

struct Operation {
  OpArgKind arg = OpArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;  // null for types that code alone adds
  int executionOrder = 0;                              // lower runs first (wake-up, start, per-frame steps)
  std::map<std::string, Operation, std::less<>> operations;
  const ComponentType* base = nullptr;  // operations are inherited from the base type

  const Operation* FindOperation(std::string_view opName) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}
  TypeBuilder& Order(int order) {
    type_.executionOrder = order;
    return *this;
  }
  TypeBuilder& Op(const std::string& name, void (T::*fn)()) {
    type_.operations[name] = {OpArgKind::None,
                              [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }};
    return *this;
  }
  TypeBuilder& Op(const std::string& name, void (T::*fn)(int)) {
    type_.operations[name] = {OpArgKind::Int,
                              [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsInt(a)); }};
    return *this;
  }
  TypeBuilder& Op(const std::string& name, void (T::*fn)(float)) {
    type_.operations[name] = {OpArgKind::Float,
                              [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsFloat(a)); }};
    return *this;
  }
  TypeBuilder& Op(const std::string& name, void (T::*fn)(bool)) {
    type_.operations[name] = {OpArgKind::Bool,
                              [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsBool(a)); }};
    return *this;
  }
  TypeBuilder& Op(const std::string& name, void (T::*fn)(std::string)) {
    type_.operations[name] = {OpArgKind::String,
                              [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsString(a)); }};
    return *this;
  }
  TypeBuilder& Op(const std::string& name, void (T::*fn)(const std::string&)) {
    type_.operations[name] = {OpArgKind::String,
                              [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(AsString(a)); }};
    return *this;
  }
  // Operations of a base class are found through the base's registered type.
  template <class Base>
  TypeBuilder& Inherits();

  static int AsInt(const OpArg& a);
  static float AsFloat(const OpArg& a);
  static bool AsBool(const OpArg& a);
  static std::string AsString(const OpArg& a);

 private:
  ComponentType& type_;
};

int OpArgAsInt(const OpArg& a);
float OpArgAsFloat(const OpArg& a);
bool OpArgAsBool(const OpArg& a);
std::string OpArgAsString(const OpArg& a);

template <class T>
int TypeBuilder<T>::AsInt(const OpArg& a) {
  return OpArgAsInt(a);
}
template <class T>
float TypeBuilder<T>::AsFloat(const OpArg& a) {
  return OpArgAsFloat(a);
}
template <class T>
bool TypeBuilder<T>::AsBool(const OpArg& a) {
  return OpArgAsBool(a);
}
template <class T>
std::string TypeBuilder<T>::AsString(const OpArg& a) {
  return OpArgAsString(a);
}

class ComponentTypes {
 public:
  // The type registered for T, or a code-only type made on first use (named after T).
  template <class T>
  static const ComponentType& Of() {
    static const ComponentType* cached = &Get(std::type_index(typeid(T)), [] { return FallbackName<T>(); });
    return *cached;
  }
  static const ComponentType* Find(std::string_view name);
  static ComponentType& Register(std::type_index id, std::string name);
  static std::vector<const ComponentType*> All();

 private:
  template <class T>
  static std::string FallbackName() {
    return typeid(T).name();
  }
  static ComponentType& Get(std::type_index id, const std::function<std::string()>& fallbackName);
};

template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::Inherits() {
  type_.base = &ComponentTypes::Of<Base>();
  return *this;
}

template <class T>
bool RegisterComponentType(const char* name) {
  ComponentType& type = ComponentTypes::Register(std::type_index(typeid(T)), name);
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    type.create = [] { return std::unique_ptr<Component>(new T()); };
  if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
    TypeBuilder<T> builder(type);
    T::Describe(builder);
  }
  return true;
}

}  // namespace ampere

#define AMPERE_CONCAT_INNER(a, b) a##b
#define AMPERE_CONCAT(a, b) AMPERE_CONCAT_INNER(a, b)
// Registers a component type under a name used in scene files. Put it in the type's .cpp; a
// static `Describe(TypeBuilder<T>&)` on the type, when present, adds its order and operations.
#define AMPERE_COMPONENT_NAMED(T, NAME)                                                         \
  [[maybe_unused]] static const bool AMPERE_CONCAT(ampere_component_registered_, __COUNTER__) = \
      ::ampere::RegisterComponentType<T>(NAME)
#define AMPERE_COMPONENT(T) AMPERE_COMPONENT_NAMED(T, #T)
