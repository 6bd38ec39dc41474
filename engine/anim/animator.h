#pragma once
// An animator: takes triggers and bool, integer and float parameters. Until animation clips
// land it only holds the parameters and remembers the triggers it was given.
#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace ampere {

class Animator : public Component {
 public:
  float speed = 1;

  void SetTrigger(const std::string& name) { triggers_.push_back(name); }
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  void SetInteger(const std::string& name, int value) { ints_[name] = value; }
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  bool GetBool(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  // Every trigger set so far, in order (for reports and tests).
  const std::vector<std::string>& triggers() const { return triggers_; }

  void Visit(Fields& f) override;

 private:
  std::vector<std::string> triggers_;
  std::map<std::string, bool> bools_;
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
};

}  // namespace ampere
