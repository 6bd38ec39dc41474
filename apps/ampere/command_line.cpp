/*
 * Turns the program's words into RunOptions, builds the usage text and hands subcommands on.
 * ParseCommandLine looks each word up in kOptions and calls that row's apply, which stores the
 * value in the caller's RunOptions; UsageText walks the same table, so a new row reaches both.
 * Parsing stops at the first word that fails, and options applied before it stay set. When the
 * first word is "player-info", ParseCommandLine picks out just the data directory, and
 * RunSubcommand is then called with the same words and the options filled here.
 */
#include "apps/ampere/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "apps/ampere/player_info_command.h"
#include "engine/app/runner.h"

namespace ampere {
namespace {

// Opens the file to prove it can be read. The directory test is needed because some platforms let
// a stream open a directory without an error.
bool Readable(const std::filesystem::path& p) {
  std::ifstream in(p);
  return in.good() && !std::filesystem::is_directory(p);
}

// Accepts a word only if the whole of it is one finite number. stod stops at the first character
// it cannot use, so "1.5s" gives used = 3 against a size of 4 and is refused; isfinite turns away
// "inf" and "nan". stod throws on text such as "abc" or a number out of range, hence the catch.
// `out` may already have changed when this returns false.
bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// What an option's value is being parsed into; `atGiven` lets --screenshot default its time.
struct Parsed {
  RunOptions& o;
  bool atGiven = false;
};

// Zero is accepted; a negative number gets the same message as a word that is no number.
bool Seconds(const std::string& name, const std::string& v, double& out, std::string& error) {
  if (ParseDouble(v, out) && out >= 0) return true;
  error = name + " needs a number of seconds, not \"" + v + "\"";
  return false;
}

bool ReadableFile(const std::string& name, const std::string& v, std::optional<std::filesystem::path>& out,
                  std::string& error) {
  if (!Readable(v)) {
    error = name + ": cannot read " + v;
    return false;
  }
  // Set only after the check, so a refused file leaves the optional as it was.
  out = v;
  return true;
}

// One row per option: the usage text and the parser both read this table. `value` names the
// option's argument (null for a flag); a '\n' in `help` continues it on the next line.
struct Option {
  const char* name;
  const char* value;
  const char* help;
  // A plain function pointer, so the rows' lambdas cannot capture: what they change is reached
  // through `p`. Returning false ends the parsing.
  bool (*apply)(Parsed& p, const std::string& v, std::string& error);
};

// The usage text lists the rows in this order. The help of --screenshot runs on into that of --at,
// so those two must stay next to each other.
const Option kOptions[] = {
    {"--headless", nullptr, "run without a window (fixed frame time)",
     [](Parsed& p, const std::string&, std::string&) { return p.o.headless = true; }},
    {"--data-dir", "DIR", "where the game keeps its data (default $XDG_DATA_HOME/ampere)",
     [](Parsed& p, const std::string& v, std::string&) {
       p.o.dataDir = v;
       return true;
     }},
    {"--assets", "DIR", "the asset directory (default: the one built in)",
     [](Parsed& p, const std::string& v, std::string& error) {
       if (!std::filesystem::is_directory(v)) {
         error = "--assets: no such directory " + v;
         return false;
       }
       p.o.assetDir = v;
       return true;
     }},
    {"--seed", "N", "seed of the random source",
     [](Parsed& p, const std::string& v, std::string& error) {
       unsigned long long n = 0;
       auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
       // For an unsigned type from_chars takes no sign, so "-1" fails through ec, as do an empty
       // word and a number too large. "12x" reads as 12 but leaves `end` at the x, which the
       // second test catches.
       if (ec != std::errc() || end != v.data() + v.size()) {
         error = "--seed needs a whole number, not \"" + v + "\"";
         return false;
       }
       p.o.seed = n;
       return true;
     }},
    {"--script", "FILE",
     "input script to play (tap, drag, swipe, key, click, wait ...);\n"
     "a line that cannot act fails the run (exit code 1)",
     [](Parsed& p, const std::string& v, std::string& error) {
       return ReadableFile("--script", v, p.o.script, error);
     }},
    {"--seconds", "S", "stop after S seconds of game time (headless or in a window)",
     [](Parsed& p, const std::string& v, std::string& error) {
       double s = 0;
       if (!Seconds("--seconds", v, s, error)) return false;
       p.o.seconds = s;
       return true;
     }},
    {"--fps", "N", "frames per second (headless; frame time 1/N, default 60)",
     [](Parsed& p, const std::string& v, std::string& error) { return ParseFps(v, p.o.fps, error); }},
    {"--report", "FILE",
     "write a JSON report at the end (headless or in a window):\n"
     "scene, prefs, analytics, texts, objects, vibrations, script, log",
     [](Parsed& p, const std::string& v, std::string&) {
       p.o.report = v;
       return true;
     }},
    {"--report-objects", "PREFIX", "list only the objects whose path starts with PREFIX",
     [](Parsed& p, const std::string& v, std::string&) {
       p.o.reportObjects = v;
       return true;
     }},
    {"--sdk-config", "FILE", "publisher SDK configuration (remote config, adverts)",
     [](Parsed& p, const std::string& v, std::string& error) {
       return ReadableFile("--sdk-config", v, p.o.sdkConfig, error);
     }},
    {"--scene", "NAME", "open this scene directly (development)",
     [](Parsed& p, const std::string& v, std::string&) {
       p.o.scene = v;
       return true;
     }},
    {"--watch", nullptr,
     "reopen the open scene when its file or a template it uses changes\n"
     "(the camera stays; a broken edit shows its error and keeps the last good scene)",
     [](Parsed& p, const std::string&, std::string&) { return p.o.watch = true; }},
    {"--size", "WxH", "window size (default 540x960; level scripts need 1080x1920)",
     [](Parsed& p, const std::string& v, std::string& error) {
       int w = 0, h = 0;
       char x = 0;
       // "540x960" fills w = 540, x = 'x' and h = 960. "540*960" fills three items too, so the
       // separator needs its own test. Each side may be 64 to 8192, both included.
       if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64 || w > 8192 ||
           h > 8192) {
         error = "--size needs WIDTHxHEIGHT, e.g. 540x960";
         return false;
       }
       p.o.width = w;
       p.o.height = h;
       return true;
     }},
    {"--screenshot", "FILE", "save a PNG of the screen ...",
     [](Parsed& p, const std::string& v, std::string&) {
       p.o.screenshot = v;
       return true;
     }},
    {"--at", "SECONDS", "... at this game time (default 1)",
     [](Parsed& p, const std::string& v, std::string& error) {
       // Recorded so that the default set after the parsing loop does not replace this time.
       p.atGiven = true;
       return Seconds("--at", v, p.o.screenshotAt, error);
     }},
    {"--from-notification", "ID", "start as if opened from that notification",
     [](Parsed& p, const std::string& v, std::string&) {
       p.o.fromNotification = v;
       return true;
     }},
    {"--log-level", "LEVEL", "debug, info, warning or error",
     [](Parsed& p, const std::string& v, std::string& error) {
       if (v != "debug" && v != "info" && v != "warning" && v != "error") {
         error = "--log-level needs debug, info, warning or error";
         return false;
       }
       p.o.logLevel = v;
       return true;
     }},
};

// The match is exact: no abbreviations and no "--seed=5" form. The result points into the static
// table, so it stays valid; null means an unknown option.
const Option* Find(const std::string& name) {
  for (const Option& opt : kOptions)
    if (name == opt.name) return &opt;
  return nullptr;
}

}  // namespace

std::string UsageText() {
  std::string text =
      "usage: ampere [options]\n"
      "       ampere player-info export FILE | import FILE [--data-dir DIR]\n"
      "\n"
      "Plays Ampere in a window, or headless when there is no display or --headless is given.\n"
      "\n";
  constexpr size_t kHelpColumn = 24;
  auto row = [&](const std::string& left, const std::string& help) {
    std::string line = "  " + left;
    // "  --data-dir DIR" is 16 characters long, so 8 spaces bring its help to column 24. "
    // --from-notification ID" already fills 24, so it gets the minimum of two spaces and its help
    // starts at column 26.
    line.append(line.size() + 2 <= kHelpColumn ? kHelpColumn - line.size() : 2, ' ');
    // Each pass prints one line of the help. On the last piece nl is help.size(), which puts the
    // next `at` past the end and stops the loop; the <= lets an empty help still print its option.
    for (size_t at = 0, nl; at <= help.size(); at = nl + 1) {
      nl = help.find('\n', at);
      if (nl == std::string::npos) nl = help.size();
      text += (at == 0 ? line : std::string(kHelpColumn, ' ')) + help.substr(at, nl - at) + "\n";
    }
  };
  for (const Option& opt : kOptions)
    row(opt.value ? std::string(opt.name) + " " + opt.value : std::string(opt.name), opt.help);
  row("--help", "show this text");
  return text;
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
  Parsed parsed{o};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help wins over the words after it, but an error in an earlier word has already been
    // returned.
    if (a == "--help" || a == "-h") return ParseResult::Help;
    const Option* opt = Find(a);
    if (!opt) {
      error = "unknown option \"" + a + "\"";
      return ParseResult::Error;
    }
    std::string v;
    if (opt->value) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return ParseResult::Error;
      }
      // The next word is the value whatever it looks like: "--report --headless" names a report
      // file "--headless". Advancing i keeps the loop from reading it again as an option.
      v = args[++i];
    }
    if (!opt->apply(parsed, v, error)) return ParseResult::Error;
  }
  // Decided after the loop so that --at may stand before or after --screenshot.
  if (o.screenshot && !parsed.atGiven) o.screenshotAt = 1;
  return ParseResult::Run;
}

// `args` must not be empty, since args[0] is read unchecked. The whole list is passed on because
// RunPlayerInfoCommand skips the leading word and the --data-dir pair itself; the directory
// travels separately, with the default filling in when none was given.
int RunSubcommand(const std::vector<std::string>& args, const RunOptions& options) {
  if (args[0] == "player-info")
    return RunPlayerInfoCommand(args, options.dataDir.empty() ? DefaultDataDir() : options.dataDir);
  std::fprintf(stderr, "ampere: unknown command \"%s\"\n\n%s", args[0].c_str(), UsageText().c_str());
  return 2;
}

}  // namespace ampere
