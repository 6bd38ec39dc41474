/*
 * Keeps one process-wide table of component types, reached by C++ type or by registered name, and
 * converts operation arguments between kinds. Get makes an entry the first time a type is asked
 * for, and Register names that same entry, so references handed out before registration stay good.
 * Find and All go through the name table, so a type that was never registered does not appear
 * there.
 */
#include "engine/core/type_registry.h"

#include <algorithm>
#include <mutex>

#include "engine/core/transform.h"

namespace ampere {
namespace {
struct Registry {
  std::map<std::type_index, std::unique_ptr<ComponentType>> byType;
  std::map<std::string, ComponentType*, std::less<>> byName;
};
Registry& registry() {
  // Built on first use, so registrations run by static initializers in other source files find it
  // ready, whatever order those files initialize in.
  static Registry r;
  return r;
}
}  // namespace

const char* OpArgKindName(OpArgKind kind) {
  switch (kind) {
    case OpArgKind::None: return "none";
    case OpArgKind::Int: return "int";
    case OpArgKind::Float: return "float";
    case OpArgKind::String: return "string";
    case OpArgKind::Bool: return "bool";
  }
  return "none";
}

int OpArgAsInt(const OpArg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  return 0;
}
float OpArgAsFloat(const OpArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  return 0;
}
bool OpArgAsBool(const OpArg& a) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  if (auto* i = std::get_if<int>(&a)) return *i != 0;
  // Floats are not converted here, so 1.0f reads as false, just like a string or no argument.
  return false;
}
std::string OpArgAsString(const OpArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  return {};
}

// The search starts at the type itself and then climbs, so a derived operation hides a base
// operation of the same name.
const Operation* ComponentType::FindOperation(std::string_view opName) const {
  for (const ComponentType* t = this; t; t = t->base) {
    auto it = t->operations.find(opName);
    if (it != t->operations.end()) return &it->second;
  }
  return nullptr;
}

ComponentType& ComponentTypes::Get(std::type_index id, const std::function<std::string()>& fallbackName) {
  auto& r = registry();
  auto it = r.byType.find(id);
  if (it != r.byType.end()) return *it->second;
  auto type = std::make_unique<ComponentType>();
  type->name = fallbackName();
  ComponentType& ref = *type;
  r.byType[id] = std::move(type);
  return ref;
}

ComponentType& ComponentTypes::Register(std::type_index id, std::string name) {
  auto& r = registry();
  // Get must run before the move below, since the lambda reads `name` by reference.
  ComponentType& type = Get(id, [&] { return name; });
  // The old name is dropped only while it still leads to this type; if another type has since
  // taken it, that entry stays.
  if (auto it = r.byName.find(type.name); it != r.byName.end() && it->second == &type) r.byName.erase(it);
  type.name = std::move(name);
  r.byName[type.name] = &type;
  return type;
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
  auto& r = registry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentTypes::All() {
  std::vector<const ComponentType*> out;
  for (auto& [name, t] : registry().byName) out.push_back(t);
  return out;
}

// The transform is part of every object; it is registered so scene files and Ref<Transform>
// can name it, but it cannot be added.
static const bool transformRegistered = [] {
  ComponentTypes::Register(std::type_index(typeid(Transform)), "Transform");
  return true;
}();

}  // namespace ampere
