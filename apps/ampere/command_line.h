#pragma once
// The ampere program's command line.
#include <string>
#include <vector>

#include "engine/app/run_options.h"

namespace ampere {

enum class ParseResult { Run, Help, Error, Subcommand };

// Fills `options`; on Error, `error` says what was wrong (the caller prints the usage).
ParseResult ParseCommandLine(const std::vector<std::string>& args, RunOptions& options, std::string& error);
std::string UsageText();
// Tools that share the game's data directory (e.g. "player-info export FILE").
int RunSubcommand(const std::vector<std::string>& args, const RunOptions& options);

}  // namespace ampere
