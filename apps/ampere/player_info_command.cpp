/*
 * Copies the player info document between a data directory's prefs.db and a file.
 * RunPlayerInfoCommand reduces the words to an action and a file name, then calls Export or
 * Import. Each opens its own PrefStore and makes it the current one through StoreInUse while
 * RuvoInfoService reads or fills it, because the service is not handed a store directly.
 */
#include "apps/ampere/player_info_command.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "engine/prefs/prefs.h"
#include "engine/serialize/json.h"
#include "game/player_info/ruvo_info_service.h"

namespace {

namespace fs = std::filesystem;
using Korrin::ZelkPlugins::RuvoInfoService;

constexpr const char* kUsage =
    "usage: ampere player-info export FILE [--data-dir DIR]   write the data directory's player info "
    "document\n"
    "       ampere player-info import FILE [--data-dir DIR]   restore it from FILE\n";

// Returns the exit code for a failure, so a caller can report and leave in one statement; usage
// errors return 2 instead.
int Fail(const std::string& message) {
  std::cerr << "ampere player-info: " << message << "\n";
  return 1;
}

// Makes `store` the one the player-info records read, for the length of a command.
class StoreInUse {
 public:
  // `store` must outlive this object. The instances are reset after each switch, here and in the
  // destructor, so that the service starts afresh on the store now current.
  explicit StoreInUse(ampere::PrefStore& store) : previous_(ampere::PrefStore::current()) {
    ampere::PrefStore::SetCurrent(&store);
    RuvoInfoService::ResetInstances();
  }
  ~StoreInUse() {
    ampere::PrefStore::SetCurrent(previous_);
    RuvoInfoService::ResetInstances();
  }
  // A copy would put the previous store back a second time, perhaps while another is in use.
  StoreInUse(const StoreInUse&) = delete;
  StoreInUse& operator=(const StoreInUse&) = delete;

 private:
  ampere::PrefStore* previous_;
};

// Writes beside the target ("info.json.tmp" for "info.json") and renames at the end, so a write
// that fails midway leaves an existing target as it was. The inner block closes the stream before
// the rename.
bool WriteWhole(const fs::path& file, const std::string& text, std::string& why) {
  fs::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered text out now, so that a full disk shows in the test below.
    out.flush();
    if (!out) {
      why = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    why = "cannot write " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

int Export(const fs::path& file, const fs::path& storeFile) {
  std::error_code ec;
  if (!fs::is_regular_file(storeFile, ec)) return Fail("no preference store at " + storeFile.string());
  ampere::PrefStore store(storeFile);
  std::string document;
  {
    StoreInUse use(store);
    document = RuvoInfoService::Instance().GetSavableRuvoInfo();
  }
  std::string why;
  if (!WriteWhole(file, ampere::ParseJson(document).value.dump(2) + "\n", why)) return Fail(why);
  return 0;
}

int Import(const fs::path& file, const fs::path& storeFile) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  ampere::JsonRead read = ampere::ParseJson(text.str());
  if (!read.ok()) return Fail(file.string() + " is not valid JSON (" + read.error + "); nothing imported");
  ampere::Json doc = std::move(read.value);
  // An empty answer means the document is acceptable. This check and the parsing come before the
  // store is opened, so a bad file never gets that far.
  if (std::string why = RuvoInfoService::CheckSavableRuvoInfo(doc); !why.empty())
    return Fail(file.string() + ": " + why + "; nothing imported");

  ampere::PrefStore store(storeFile);
  if (!store.healthy())
    return Fail("cannot open the preference store " + storeFile.string() + "; nothing imported");
  {
    StoreInUse use(store);
    if (!RuvoInfoService::Instance().SetSavableRuvoInfo("", doc.dump()))
      return Fail(file.string() + " was refused; nothing imported");
  }
  // Success is reported only once the store has been saved, after StoreInUse has put the previous
  // store back.
  if (!store.Save(2000)) return Fail("could not write the preference store " + storeFile.string());
  return 0;
}

}  // namespace

int RunPlayerInfoCommand(const std::vector<std::string>& commandLine, const std::filesystem::path& dataDir) {
  // The program's own words may come along: a leading "player-info" and "--data-dir DIR".
  std::vector<std::string> args;
  for (size_t i = 0; i < commandLine.size(); ++i) {
    // Only the first word is skipped, so a file may itself be called "player-info".
    if (i == 0 && commandLine[i] == "player-info") continue;
    if (commandLine[i] == "--data-dir") {
      // Steps over the directory, which arrives as `dataDir`: "player-info export out.json
      // --data-dir d" leaves "export" and "out.json".
      ++i;
      continue;
    }
    args.push_back(commandLine[i]);
  }
  if (args.size() != 2 || (args[0] != "export" && args[0] != "import")) {
    std::cerr << kUsage;
    return 2;
  }
  const fs::path storeFile = dataDir / "prefs.db";
  return args[0] == "export" ? Export(args[1], storeFile) : Import(args[1], storeFile);
}
