// ampere: plays the game in a window, or headless for tests and automation.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "apps/ampere/command_line.h"
#include "engine/app/runner.h"

// The parse result picks the way out: help goes to stdout with exit code 0, a bad command line to
// stderr with 2, and a subcommand returns its own code without starting the game.
int main(int argc, char** argv) {
  // Leaves out the program name, so args[0] is the first word typed after it.
  std::vector<std::string> args(argv + 1, argv + argc);
  ampere::RunOptions options;
  std::string error;
  switch (ampere::ParseCommandLine(args, options, error)) {
    case ampere::ParseResult::Help:
      std::fputs(ampere::UsageText().c_str(), stdout);
      return 0;
    case ampere::ParseResult::Error:
      std::fprintf(stderr, "ampere: %s\n\n%s", error.c_str(), ampere::UsageText().c_str());
      return 2;
    case ampere::ParseResult::Subcommand:
      return ampere::RunSubcommand(args, options);
    case ampere::ParseResult::Run: break;
  }
  return ampere::RunGame(options);
}
