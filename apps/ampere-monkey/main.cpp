// ampere-monkey: plays every level (or the ones named) with random but plausible input, many
// seeds at each frame rate, in this one process, and checks that each run ends in exactly one
// win or fail within a bounded time of the last input, or is visibly waiting for the player.
// Prints one JSON line per run and, for each violation, the command and script that replay it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/ampere-monkey/monkey_run.h"
#include "apps/ampere-monkey/random_input.h"
#include "engine/core/log.h"
#include "engine/serialize/json.h"

namespace {

const char kUsage[] =
    "usage: ampere-monkey [--levels A,B,...] [--seeds N] [--first-seed K] [--fps 30,60]\n"
    "                     [--assets DIR] [--runs FILE] [--replays DIR] [--show-scripts]\n"
    "\n"
    "Plays each level (default: every level that has scripts in assets/levels/) with N seeds from K\n"
    "(default 5 from 1) at each frame rate, and prints per level the win, fail and waiting rates\n"
    "and every violation with the script that replays it. --runs appends one JSON line per run;\n"
    "--replays writes each violation's script there; --show-scripts prints the scripts instead of\n"
    "playing them. Exit code 1 when any run broke a rule.\n";

// Empty parts are dropped, so "A,,B," gives A and B, and an empty string gives an empty list.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ','))
    if (!part.empty()) out.push_back(part);
  return out;
}

// Accepts the text only when strtoull stops at its very end, so "12x" and "" are refused. out is
// written even then, so a caller must check the result before using it.
bool ToNumber(const std::string& s, unsigned long long& out) {
  char* end = nullptr;
  out = std::strtoull(s.c_str(), &end, 10);
  return !s.empty() && end && *end == '\0';
}

// The levels: the scene list's scenes that have scripts in assets/levels/, in list order.
std::vector<std::string> ShippedLevels(const std::filesystem::path& assets) {
  std::ifstream in(assets / "build.json");
  // With exceptions turned off, a missing or malformed build.json parses to a discarded value, and
  // the caller gets an empty list.
  ampere::Json list = ampere::Json::parse(in, nullptr, false);
  std::vector<std::string> out;
  if (list.is_discarded() || !list.contains("scenes")) return out;
  for (auto& path : list["scenes"]) {
    std::string scene = std::filesystem::path(path.get<std::string>()).stem().string();
    // The .win.txt script alone decides: a scene that has just a .lose.txt is left out.
    if (std::filesystem::exists(assets / "levels" / (scene + ".win.txt"))) out.push_back(scene);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ampere;
  // Three sources, the later one winning: the built-in default, a non-empty AMPERE_ASSETS, then
  // --assets in the loop below.
  std::filesystem::path assets = AMPERE_DEFAULT_ASSET_DIR;
  if (const char* env = std::getenv("AMPERE_ASSETS"); env && *env) assets = env;
  std::vector<std::string> levels;
  unsigned long long seeds = 5, firstSeed = 1;
  std::vector<int> rates = {30, 60};
  std::filesystem::path runsFile, replays;
  bool showScripts = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the option's value by moving i on, so the loop does not read it again as an option. A
    // branch must call this just once, since each call consumes an argument.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "ampere-monkey: %s needs a value\n\n%s", a.c_str(), kUsage);
        std::exit(2);
      }
      return argv[++i];
    };
    // A refused number falls through the rest of the chain: "--seeds x" consumes x, matches no
    // later name and ends in the bad-option branch with exit code 2.
    unsigned long long n = 0;
    if (a == "--levels") {
      levels = Split(value());
    } else if (a == "--seeds" && ToNumber(value(), n)) {
      seeds = n;
    } else if (a == "--first-seed" && ToNumber(value(), n) && n > 0) {
      firstSeed = n;
    } else if (a == "--fps") {
      // Rates given here replace the default 30 and 60 instead of adding to them.
      rates.clear();
      for (auto& r : Split(value()))
        if (ToNumber(r, n) && n >= 10 && n <= 240) {
          rates.push_back(static_cast<int>(n));
        } else {
          std::fprintf(stderr, "ampere-monkey: --fps takes rates from 10 to 240, not \"%s\"\n", r.c_str());
          return 2;
        }
    } else if (a == "--assets") {
      assets = value();
    } else if (a == "--runs") {
      runsFile = value();
    } else if (a == "--replays") {
      replays = value();
    } else if (a == "--show-scripts") {
      showScripts = true;
    } else if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "ampere-monkey: bad option %s\n\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  // Set before a level is opened, so that code in this process reading AMPERE_ASSETS gets the
  // directory chosen here, even when it came from --assets.
  setenv("AMPERE_ASSETS", assets.c_str(), 1);
  std::vector<std::string> shipped = ShippedLevels(assets);
  if (levels.empty()) levels = shipped;
  // Checked for the whole list up front, so a mistyped name ends the program before the first run
  // and not halfway through a long session.
  for (auto& l : levels)
    if (!std::filesystem::exists(assets / "scenes" / (l + ".json"))) {
      std::fprintf(stderr, "ampere-monkey: no scene %s in %s\n", l.c_str(), (assets / "scenes").c_str());
      return 2;
    }

  Log::SetQuiet(true);
  // In memory where there is a memory file system: the store's syncs would cost more than the play.
  std::filesystem::path tmp =
      std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  // The process id keeps two monkeys running side by side from wiping each other's data.
  std::filesystem::path dataDir = tmp / ("ampere-monkey-" + std::to_string(static_cast<long long>(getpid())));
  std::ofstream runs;
  if (!runsFile.empty()) runs.open(runsFile, std::ios::app);
  if (!replays.empty()) std::filesystem::create_directories(replays);
  int violations = 0;
  if (!showScripts)
    std::printf("%-14s %-11s %4s %6s %6s %6s %6s %5s\n", "level", "mechanic", "fps", "runs", "win%", "fail%",
                "wait%", "bad");
  for (const std::string& level : levels) {
    monkey::LevelInputs inputs = monkey::ReadLevelInputs(assets, level);
    for (int fps : rates) {
      std::map<monkey::Outcome, int> counts;
      // Plays firstSeed up to firstSeed + seeds - 1, which is 1 to 5 by default.
      for (unsigned long long seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        // Each run starts without saved data. Progress left by an earlier run could otherwise
        // steer this one, and replaying the run alone would then not repeat it.
        std::filesystem::remove_all(dataDir);
        std::string script = monkey::RandomScript(level, inputs, seed, fps);
        if (showScripts) {
          std::printf("# %s seed %llu fps %d\n%s", level.c_str(), seed, fps, script.c_str());
          continue;
        }
        monkey::RunResult r = monkey::PlayOnce(dataDir, level, seed, fps, script);
        Log::ClearHistory();
        counts[r.outcome] += 1;
        Json line = {
            {"level", level}, {"mechanic", monkey::MechanicName(inputs.mechanic)}, {"seed", seed},
            {"fps", fps},     {"outcome", monkey::OutcomeName(r.outcome)},         {"time", r.endTime}};
        if (r.outcome == monkey::Outcome::Violation) {
          ++violations;
          line["violation"] = r.violation;
          // This is the script from the result, not the generated one: PlayOnce appends the end
          // panel clicks it made, and a replay needs those too.
          line["script"] = r.script;
          std::string name = level + "-seed" + std::to_string(seed) + "-fps" + std::to_string(fps) + ".txt";
          // Without --replays no file is written. The command then names a bare file such as
          // "X-seed3-fps60.txt", and the script printed below it is what to save there.
          std::filesystem::path file = replays.empty() ? std::filesystem::path(name) : replays / name;
          if (!replays.empty()) std::ofstream(file) << r.script;
          std::printf(
              "VIOLATION %s seed %llu fps %d: %s\n  replay: ampere --headless --scene %s --seed %llu --fps "
              "%d "
              "--script %s\n%s",
              level.c_str(), seed, fps, r.violation.c_str(), level.c_str(), seed, fps, file.c_str(),
              r.script.c_str());
        }
        // Flushed after each line, so the finished runs are on disk even if a later level crashes
        // the process.
        if (runs.is_open()) runs << line.dump() << '\n' << std::flush;
      }
      if (showScripts) continue;
      double n = static_cast<double>(seeds);
      // An outcome that never came up counts as 0 through the map's operator[]. With 3 wins in 5
      // seeds, win% is 60.0. Violations are printed as a count, so the three percentages add up to
      // less than 100 when there are some.
      auto pct = [&](monkey::Outcome o) { return n > 0 ? 100.0 * counts[o] / n : 0.0; };
      std::printf("%-14s %-11s %4d %6llu %6.1f %6.1f %6.1f %5d\n", level.c_str(),
                  monkey::MechanicName(inputs.mechanic), fps, seeds, pct(monkey::Outcome::Win),
                  pct(monkey::Outcome::Fail), pct(monkey::Outcome::Waiting),
                  counts[monkey::Outcome::Violation]);
      std::fflush(stdout);
    }
  }
  std::filesystem::remove_all(dataDir);
  // 1 means a rule was broken; 2 is kept for bad arguments, so a calling script can tell the two
  // apart.
  return violations > 0 ? 1 : 0;
}
