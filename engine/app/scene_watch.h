#pragma once
// --watch: reopens the open scene when its file, or a template it uses (directly or through
// another template), changes on disk, so a layout can be tuned by editing its file while the
// game runs. The cameras keep where they were. A broken edit keeps the last good scene and puts
// its error on screen until an edit that builds.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace ampere {

class World;
class Object;

class SceneWatch {
 public:
  explicit SceneWatch(World& world) : world_(world) {}
  // Call between frames with the frame's real duration: looks at the files' times and sizes
  // every kPollSeconds, and reads them whole every kReadSeconds (an edit that kept both).
  void Poll(double dt);
  // Looks at the files now; true when the scene was reopened.
  bool CheckNow();
  const std::string& error() const { return error_; }

  static constexpr double kPollSeconds = 0.25;
  static constexpr double kReadSeconds = 2;
  static constexpr const char* kErrorObject = "WatchError";

 private:
  // The scene file and every template it reaches, by asset path, with their contents.
  std::map<std::string, std::string> ReadFiles(const std::string& scenePath) const;
  using Stamp = std::pair<std::filesystem::file_time_type, std::uintmax_t>;
  std::map<std::string, Stamp> StampsOf(const std::map<std::string, std::string>& files) const;
  void ShowError(const std::string& message);

  World& world_;
  std::string scenePath_;                     // the open scene's file when the files were read
  std::map<std::string, std::string> files_;  // asset path -> contents last seen
  std::map<std::string, Stamp> stamps_;       // and their times and sizes then
  std::string error_;
  double sinceCheck_ = 0, sinceRead_ = 0;
};

}  // namespace ampere
