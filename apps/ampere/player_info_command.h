#pragma once
// `ampere player-info export FILE` and `ampere player-info import FILE`: the player's savable
// info document of the data directory's store, written to or restored from FILE.
#include <filesystem>
#include <string>
#include <vector>

// `args` are the words after "player-info" (a leading "player-info" and a "--data-dir DIR" pair
// are skipped, so the program's whole command line may be passed). Returns the exit code: 0 done,
// 2 usage error, 1 failure (a message on stderr). An import that fails changes nothing.
int RunPlayerInfoCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir);
