#pragma once
// A call of a registered operation by name on a scene object, with an optional int, float,
// string or bool argument, as authored in scene files:
//   { "target": "Canvas/HUD", "component": "UIManager", "operation": "AddCoins", "arg": 5 }
// "component" may be left out: then every component of the target that has the operation is
// called. Component "Object" with operation "SetActive" and a bool shows or hides the target. Checked when
// the scene loads: an unknown target, operation or a wrong argument is a load error naming the field.
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/serialize/fields.h"

namespace ampere {

struct OperationBinding {
  Ref<Object> target;
  std::string component;  // type name; empty: any component of the target
  std::string operation;
  OpArg arg;
  // The caller supplies a float argument (a slider's value): a float operation may leave it out.
  bool suppliesFloat = false;

  // Calls the operation; false (with an error line) when the target is gone or lacks it.
  bool Invoke() const;
  // Calls with `dynamicArg` in place of the authored argument (value-changed events).
  bool InvokeWith(const OpArg& dynamicArg) const;
  // Empty when the binding can be called; otherwise why not.
  std::string Check() const;
};

// A binding whose caller passes its value (value-changed events).
struct FloatBinding : OperationBinding {
  FloatBinding() { suppliesFloat = true; }
};

// Calls `operation` on every component of `object` that registers it (first the named type's,
// when `component` is given). Returns how many were called.
int CallOperationOn(Object& object, const std::string& component, const std::string& operation,
                    const OpArg& arg);

template <>
struct Codec<OperationBinding> {
  static void Read(const Json& j, OperationBinding& v, FieldContext& ctx, const std::string& field);
  static Json Write(const OperationBinding& v, FieldContext& ctx);
};

template <>
struct Codec<FloatBinding> {
  static void Read(const Json& j, FloatBinding& v, FieldContext& ctx, const std::string& field) {
    Codec<OperationBinding>::Read(j, v, ctx, field);
  }
  static Json Write(const FloatBinding& v, FieldContext& ctx) {
    return Codec<OperationBinding>::Write(v, ctx);
  }
};

}  // namespace ampere
