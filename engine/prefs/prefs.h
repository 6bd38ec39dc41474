#pragma once
// The preference store: integers, floats and strings under string keys, with a default on every
// read. Backed by SQLite in the data directory; writes made during a frame are committed together
// at the end of that frame (or at Save), so a crash loses at most the frame in progress.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ampere {

enum class PrefType { Int, Float, String };

struct PrefEntry {
  std::string key;
  PrefType type;
  long long intValue = 0;
  double floatValue = 0;
  std::string stringValue;
  // A number row whose value is NULL (another tool's write): it reads as the default, with a
  // warning, and stays stored as it is.
  bool null = false;
};

class PrefStore {
 public:
  // Opens (or creates) the store file. A corrupt file, or a database that is not our store (another
  // table layout), is moved aside and a fresh store is started, with an error line saying so. A
  // file that cannot be opened now (another process holds its lock, an unwritable location) is
  // never written over: values are kept in memory, opening is retried at every commit, and once
  // it is read its stored values win over the changes made meanwhile to the same keys.
  explicit PrefStore(const std::filesystem::path& file);
  ~PrefStore();  // commits pending writes
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // A number stored as another numeric type or as numeric text reads as that number (a float is
  // truncated to an int, clamped to its range); any other value reads as the default, is reported
  // once and stays stored. GetString returns only strings. A write replaces value and type.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Commits pending writes now and syncs them to the disk. Returns false (after logging why) when they could
  // not be written; they stay pending and are retried at the next commit, synced then. It waits at
  // most `waitMs` for another process's lock: none by default, so a frame never stalls on a held
  // store (the frame loop retries once a second); a command-line tool may wait.
  bool Save(int waitMs = 0);
  // Called by the engine at the end of every frame: commits the frame's writes in one
  // transaction, kept if the process dies (not synced, so a frame never waits for the disk).
  // While the file cannot be written it retries at most once a second.
  void EndFrame();

  std::vector<PrefEntry> All() const;  // sorted by key
  const std::filesystem::path& file() const;
  bool healthy() const;  // false while the file cannot be written
  bool pending() const;  // true while some writes are not committed yet
  // How many commits have reached the file: a web page copies the file to the browser's storage
  // after a frame that changed it.
  unsigned long long commitCount() const;

  // A number no other store of this process has: tells a reopened store from the one before
  // it, even at the same address.
  unsigned long long serial() const;

  // The store the game's Prefs calls reach (set by the engine or a test). A store clears the slot
  // when it is destroyed while current.
  static PrefStore* current();
  static void SetCurrent(PrefStore* store);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The game's view of the current store (the engine's preference calls). With no current store,
// reads return their defaults and every write logs an error naming the key.
struct Prefs {
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace ampere
