#include "apps/ampere/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "apps/ampere/player_info_command.h"
#include "engine/app/runner.h"

namespace ampere {
namespace {

bool Readable(const std::filesystem::path& p) {
  std::ifstream in(p);
  return in.good() && !std::filesystem::is_directory(p);
}

bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string UsageText() {
  return "usage: ampere [options]\n"
         "       ampere player-info export FILE | import FILE [--data-dir DIR]\n"
         "\n"
         "Plays Ampere in a window, or headless when there is no display or --headless is given.\n"
         "\n"
         "  --headless            run without a window (fixed frame time)\n"
         "  --data-dir DIR        where the game keeps its data (default $XDG_DATA_HOME/ampere)\n"
         "  --assets DIR          the asset directory (default: the one built in)\n"
         "  --seed N              seed of the random source\n"
         "  --script FILE         input script to play (tap, drag, swipe, key, click, wait ...);\n"
         "                        a line that cannot act fails the run (exit code 1)\n"
         "  --seconds S           run for S seconds (headless)\n"
         "  --fps N               frames per second (headless; frame time 1/N, default 60)\n"
         "  --report FILE         write a JSON report at the end (headless): scene, prefs,\n"
         "                        analytics, texts, objects, vibrations, script, log\n"
         "  --report-objects PREFIX  list only the objects whose path starts with PREFIX\n"
         "  --sdk-config FILE     publisher SDK configuration (remote config, adverts)\n"
         "  --scene NAME          open this scene directly (development)\n"
         "  --size WxH            window size (default 540x960)\n"
         "  --screenshot FILE     save a PNG of the screen ...\n"
         "  --at SECONDS          ... at this game time (default 1)\n"
         "  --from-notification ID  start as if opened from that notification\n"
         "  --log-level LEVEL     debug, info, warning or error\n"
         "  --help                show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
  if (!args.empty() && args[0] == "player-info") {
    // Only --data-dir may accompany a subcommand.
    for (size_t i = 1; i < args.size(); ++i)
      if (args[i] == "--data-dir") {
        if (i + 1 >= args.size()) {
          error = "--data-dir needs a value";
          return ParseResult::Error;
        }
        o.dataDir = args[i + 1];
      }
    return ParseResult::Subcommand;
  }
  bool screenshotAtGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") return ParseResult::Help;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return ParseResult::Error;
      o.dataDir = v;
    } else if (a == "--assets") {
      if (!value(v)) return ParseResult::Error;
      if (!std::filesystem::is_directory(v)) {
        error = "--assets: no such directory " + v;
        return ParseResult::Error;
      }
      o.assetDir = v;
    } else if (a == "--seed") {
      if (!value(v)) return ParseResult::Error;
      unsigned long long n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed needs a whole number, not \"" + v + "\"";
        return ParseResult::Error;
      }
      o.seed = n;
    } else if (a == "--script" || a == "--sdk-config") {
      if (!value(v)) return ParseResult::Error;
      if (!Readable(v)) {
        error = a + ": cannot read " + v;
        return ParseResult::Error;
      }
      (a == "--script" ? o.script : o.sdkConfig) = v;
    } else if (a == "--fps") {
      if (!value(v) || !ParseFps(v, o.fps, error)) return ParseResult::Error;
    } else if (a == "--report") {
      if (!value(v)) return ParseResult::Error;
      o.report = v;
    } else if (a == "--seconds" || a == "--at") {
      if (!value(v)) return ParseResult::Error;
      double s = 0;
      if (!ParseDouble(v, s) || s < 0) {
        error = a + " needs a number of seconds, not \"" + v + "\"";
        return ParseResult::Error;
      }
      if (a == "--seconds") {
        o.seconds = s;
      } else {
        o.screenshotAt = s;
        screenshotAtGiven = true;
      }
    } else if (a == "--report-objects") {
      if (!value(v)) return ParseResult::Error;
      o.reportObjects = v;
    } else if (a == "--scene") {
      if (!value(v)) return ParseResult::Error;
      o.scene = v;
    } else if (a == "--size") {
      if (!value(v)) return ParseResult::Error;
      int w = 0, h = 0;
      char x = 0;
      if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64 || w > 8192 ||
          h > 8192) {
        error = "--size needs WIDTHxHEIGHT, e.g. 540x960";
        return ParseResult::Error;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--screenshot") {
      if (!value(v)) return ParseResult::Error;
      o.screenshot = v;
    } else if (a == "--from-notification") {
      if (!value(v)) return ParseResult::Error;
      o.fromNotification = v;
    } else if (a == "--log-level") {
      if (!value(v)) return ParseResult::Error;
      if (v != "debug" && v != "info" && v != "warning" && v != "error") {
        error = "--log-level needs debug, info, warning or error";
        return ParseResult::Error;
      }
      o.logLevel = v;
    } else {
      error = "unknown option \"" + a + "\"";
      return ParseResult::Error;
    }
  }
  if (o.screenshot && !screenshotAtGiven) o.screenshotAt = 1;
  return ParseResult::Run;
}

int RunSubcommand(const std::vector<std::string>& args, const RunOptions& options) {
  if (args[0] == "player-info")
    return RunPlayerInfoCommand(args, options.dataDir.empty() ? DefaultDataDir() : options.dataDir);
  std::fprintf(stderr, "ampere: unknown command \"%s\"\n\n%s", args[0].c_str(), UsageText().c_str());
  return 2;
}

}  // namespace ampere
