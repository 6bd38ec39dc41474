#pragma once
// TriggerCounter: counts the objects that have entered this object's trigger (optionally only
// those with a tag) and logs each new count, e.g. for a basket that counts balls.
#include <set>
#include <string>

#include "engine/core/behaviour.h"

namespace ampere {

class TriggerCounter : public Behaviour {
 public:
  std::string tag;  // empty: every object
  int count = 0;    // distinct objects that entered

  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;

 private:
  std::set<unsigned long long> seen_;
};

}  // namespace ampere
