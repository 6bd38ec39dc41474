#pragma once
// A behaviour that writes each lifecycle call it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/serialize/fields.h"

namespace ampere::testing {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Behaviour {
 public:
  std::string label = "r";
  bool logUpdates = true;
  void Visit(Fields& f) override { f("label", label)("logUpdates", logUpdates); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (logUpdates) Note("Update");
  }
  void LateUpdate() override {
    if (logUpdates) Note("LateUpdate");
  }
  void FixedUpdate() override {
    if (logUpdates) Note("FixedUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) { Journal().push_back(label + "." + what); }
};

// Runs before Recorders (a manager whose start must come before its items').
class EarlyRecorder : public Recorder {
 public:
  static void Describe(TypeBuilder<EarlyRecorder>& t) { t.Order(-100); }
};

}  // namespace ampere::testing
