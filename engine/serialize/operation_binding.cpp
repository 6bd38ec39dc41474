/*
 * Reads, checks, calls and writes bindings that name an operation on a target object. Reading
 * stores the names and argument, queues the target path for resolution and queues a Check to run
 * afterwards. Invoke passes the stored argument to InvokeWith, which also takes one supplied by
 * the caller. Calls go through CallOperationOn to the matching components, except
 * "Object"/"SetActive", which acts on the object itself.
 */
#include "engine/serialize/operation_binding.h"

#include "engine/core/log.h"

namespace ampere {

namespace {

// Follows the chain of base types, so naming a base also matches components derived from it. An
// empty name matches any component.
bool Matches(const Component& c, const std::string& component) {
  if (component.empty()) return true;
  for (const ComponentType* t = &c.type(); t; t = t->base)
    if (t->name == component) return true;
  return false;
}

// Relies on OpArgKind listing its values in the same order as the alternatives of the OpArg
// variant.
OpArgKind KindOf(const OpArg& a) { return static_cast<OpArgKind>(a.index()); }

// The argument converted to what the operation takes; false when it cannot be.
bool Fit(const OpArg& given, OpArgKind wanted, OpArg& out) {
  OpArgKind have = KindOf(given);
  if (have == wanted) {
    out = given;
    return true;
  }
  if (wanted == OpArgKind::Float && have == OpArgKind::Int) {
    out = static_cast<float>(std::get<int>(given));
    return true;
  }
  if (wanted == OpArgKind::Int && have == OpArgKind::Float) {
    float f = std::get<float>(given);
    // Only a float that survives the round trip becomes an int: 2.0 gives 2, while 2.5 is refused.
    if (f != static_cast<float>(static_cast<int>(f))) return false;
    out = static_cast<int>(f);
    return true;
  }
  return false;
}

// Showing and hiding an object is a binding of its own: component "Object", operation
// "SetActive" with a bool (an interface's open and close controls need nothing more).
bool IsSetActive(const std::string& component, const std::string& operation) {
  return component == "Object" && operation == "SetActive";
}

}  // namespace

// Calls the operation on each matching component that has it and can take the argument, and
// returns how many were called. Zero means nothing matched or the argument fitted nowhere.
int CallOperationOn(Object& object, const std::string& component, const std::string& operation,
                    const OpArg& arg) {
  int called = 0;
  // Copy: an operation may add or remove components.
  std::vector<Component*> comps;
  for (auto& c : object.components()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!Matches(*c, component)) continue;
    const Operation* op = c->type().FindOperation(operation);
    if (!op) continue;
    OpArg fitted;
    if (!Fit(arg, op->arg, fitted)) {
      // An operation without parameters is still called, with the argument dropped, so a control
      // that sends a value can trigger it. Other mismatches skip the component.
      if (op->arg == OpArgKind::None)
        fitted = {};
      else
        continue;
    }
    op->call(*c, fitted);
    ++called;
  }
  return called;
}

// Returns an empty string when the binding can be called, otherwise the reason it cannot. The
// target reference must be resolved before this runs.
std::string OperationBinding::Check() const {
  Object* o = target.get();
  if (!o) return "its target is missing";
  if (IsSetActive(component, operation))
    return KindOf(arg) == OpArgKind::Bool ? "" : "operation \"SetActive\" takes a bool argument";
  bool anyType = false;
  for (auto& c : o->components()) {
    if (!Matches(*c, component)) continue;
    anyType = true;
    const Operation* op = c->type().FindOperation(operation);
    if (!op) continue;
    OpArg fitted;
    // Stricter than the call itself: a stored argument the operation would ignore is reported
    // here, though CallOperationOn would drop it.
    if (op->arg == OpArgKind::None && KindOf(arg) != OpArgKind::None)
      return "operation \"" + operation + "\" takes no argument";
    // With `suppliesFloat` set, a float operation may have no stored argument.
    if (suppliesFloat && op->arg == OpArgKind::Float && KindOf(arg) == OpArgKind::None) return "";
    if (op->arg != OpArgKind::None && !Fit(arg, op->arg, fitted))
      return "operation \"" + operation + "\" takes " + OpArgKindName(op->arg) + " argument, given " +
             OpArgKindName(KindOf(arg));
    // The first matching component that has the operation decides the verdict; later ones are not
    // examined.
    return "";
  }
  // Separates a missing component type from a present one that lacks the operation.
  if (!component.empty() && !anyType) return "object \"" + o->Path() + "\" has no " + component;
  return "no component of \"" + o->Path() + "\" has an operation \"" + operation + "\"";
}

bool OperationBinding::InvokeWith(const OpArg& dynamicArg) const {
  Object* o = target.get();
  // Checked on each call, because the target can be gone long after Check passed.
  if (!o) {
    Log::Error(Str("cannot call \"", operation, "\": its target was destroyed"));
    return false;
  }
  if (IsSetActive(component, operation)) {
    o->SetActive(OpArgAsBool(dynamicArg));
    return true;
  }
  if (CallOperationOn(*o, component, operation, dynamicArg) == 0) {
    Log::Error(Str("cannot call \"", operation, "\" on ", o->Path()));
    return false;
  }
  return true;
}

bool OperationBinding::Invoke() const { return InvokeWith(arg); }

void Codec<OperationBinding>::Read(const Json& j, OperationBinding& v, FieldContext& ctx,
                                   const std::string& field) {
  if (!j.is_object()) ThrowFieldError(field, "expected a binding object, found " + JsonTypeName(j));
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "arg")
      ThrowFieldError(field + "." + it.key(), "unknown field");
  if (!j.contains("operation") || !j["operation"].is_string() || j["operation"].get<std::string>().empty())
    ThrowFieldError(field + ".operation", "an operation name is required");
  if (!j.contains("target")) ThrowFieldError(field + ".target", "a target object path is required");
  v.operation = j["operation"].get<std::string>();
  if (j.contains("component"))
    Codec<std::string>::Read(j["component"], v.component, ctx, field + ".component");
  // Cleared first so that a repeated read without "arg" does not keep the earlier argument.
  v.arg = {};
  if (j.contains("arg")) {
    const Json& a = j["arg"];
    // is_number is also true for integers, so the integer test must precede it or 3 would be
    // stored as a float.
    if (a.is_boolean())
      v.arg = a.get<bool>();
    else if (a.is_number_integer())
      v.arg = a.get<int>();
    else if (a.is_number())
      v.arg = a.get<float>();
    else if (a.is_string())
      v.arg = a.get<std::string>();
    else if (!a.is_null())
      ThrowFieldError(field + ".arg", "expected an int, float, string or bool, found " + JsonTypeName(a));
  }
  // This only queues the path; `v.target` stays empty until references are resolved. A null target
  // passes here and is reported by Check.
  Codec<Ref<Object>>::Read(j["target"], v.target, ctx, field + ".target");
  OperationBinding* binding = &v;
  // Check needs the resolved target, so it is deferred. The lambda keeps a pointer to `v`, which
  // must therefore stay at the same address until validations have run.
  ctx.validations.push_back([binding, field] {
    std::string problem = binding->Check();
    if (!problem.empty()) ThrowFieldError(field, "cannot bind \"" + binding->operation + "\": " + problem);
  });
}

Json Codec<OperationBinding>::Write(const OperationBinding& v, FieldContext& ctx) {
  Json out = Json::object();
  out["target"] = Codec<Ref<Object>>::Write(v.target, ctx);
  if (!v.component.empty()) out["component"] = v.component;
  out["operation"] = v.operation;
  std::visit(
      [&](auto&& a) {
        using A = std::decay_t<decltype(a)>;
        // An empty argument writes no "arg" member, which Read turns back into an empty argument.
        if constexpr (!std::is_same_v<A, std::monostate>) out["arg"] = a;
      },
      v.arg);
  return out;
}

}  // namespace ampere
