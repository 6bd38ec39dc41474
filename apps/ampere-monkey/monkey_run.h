#pragma once
// One random-play run of a level in this process: the script's input frame by frame, then the
// checks of a level's end (one outcome, in bounded time, nothing falling for ever, the end
// panel's button leads on).
#include <filesystem>
#include <string>

namespace ampere::monkey {

enum class Outcome { Win, Fail, Waiting, Violation };
const char* OutcomeName(Outcome o);

struct RunResult {
  Outcome outcome = Outcome::Violation;
  std::string violation;  // why, for a violation
  std::string script;     // what was played, the end panel's press included
  double endTime = 0;     // game time of the outcome (or of the run's end)
};

// Seconds after the last input (real time: a time scale stuck low counts too) within which a
// level that takes no more input must have ended; a level that stops waiting for the player on
// its own has as long again from that moment.
constexpr double kBoundSeconds = 20;

RunResult PlayOnce(const std::filesystem::path& dataDir, const std::string& scene, unsigned long long seed,
                   int fps, const std::string& script);

}  // namespace ampere::monkey
