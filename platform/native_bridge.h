#pragma once
// Calls named methods of a native (Java) object of the phone's platform. Off the phone there are
// no native objects: NativeObjectsAvailable() is false and no object is ever handed out.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ampere::platform {

// An argument of a native call: a 64-bit integer or a string.
using NativeArg = std::variant<long long, std::string>;
using NativeArgs = std::vector<NativeArg>;

class NativeObject {
 public:
  virtual ~NativeObject() = default;
  virtual int CallInt(const std::string& method, const NativeArgs& args = {}) = 0;
  virtual float CallFloat(const std::string& method, const NativeArgs& args = {}) = 0;
  // Absent when the method returned null.
  virtual std::optional<std::string> CallString(const std::string& method, const NativeArgs& args = {}) = 0;
  virtual void Call(const std::string& method, const NativeArgs& args = {}) = 0;
};

// True on the phone builds, where native objects can be reached.
bool NativeObjectsAvailable();

}  // namespace ampere::platform
