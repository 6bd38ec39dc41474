#pragma once
// Scene loading: the scene list (assets/build.json), loads by name or build index at the end
// of a frame (SceneLoad phase) or asynchronously, opening a scene file now, and instantiation
// of templates and copies of live objects. It reads and builds the files here and hands the
// world finished trees (World::ReplaceActiveScene, World::AdoptTree).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace ampere {

class Object;
class Template;
class Transform;

// The state of an asynchronous scene load.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : progress_; }
  bool failed() const { return failed_; }

 private:
  friend class SceneLoader;
  bool done_ = false;
  bool failed_ = false;
  float progress_ = 0;
};

class SceneLoader final : public System {
 public:
  explicit SceneLoader(World& world) : System({Phase::SceneLoad}), world_(world) {}
  static SceneLoader& Of(World& world);
  void Run(Phase, float) override;

  const std::vector<std::string>& sceneList() const { return sceneList_; }  // paths under assets/
  int sceneCount() const { return static_cast<int>(sceneList_.size()); }
  std::string SceneName(int buildIndex) const;
  int BuildIndexOf(std::string_view name) const;  // -1 when not listed
  void SetSceneList(std::vector<std::string> paths);
  bool LoadSceneList(std::string* error = nullptr);  // assets/build.json
  // False for an index off the list, an entry whose file is missing (an error line when the list
  // is set) and a scene that failed to open once: the flow steers around it instead of waiting.
  bool CanOpen(int buildIndex) const;

  // Replaces the open scene at the end of this frame. False (with an error line) when the
  // scene is unknown; a scene that fails to load leaves the open scene as it was.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Loads a scene file now, outside the frame loop (tests, --scene, the first scene). Returns
  // false and leaves the open scene when the file is broken; `error` receives the message.
  // Refused (false, an error line naming what ran) while game code runs, as from a contact hook
  // or a behaviour's step: LoadScene opens the scene at the end of the frame instead.
  bool OpenSceneNow(const std::filesystem::path& file, int buildIndex, std::string* error = nullptr);
  bool OpenSceneFromString(const std::string& json, const std::string& label, std::string* error = nullptr);

  // Instantiates a template (see Template) under a parent, or at the scene root.
  Object* Instantiate(const Template& tmpl, Transform* parent = nullptr);
  Object* Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Copies a live object and its subtree (references inside the copy point into the copy).
  Object* Instantiate(Object& original, Transform* parent = nullptr);

 private:
  struct PendingLoad {
    int buildIndex;
    std::shared_ptr<AsyncOperation> async;
    long long requestedFrame;
  };
  bool RefusedNow(const std::string& label, std::string* error);
  bool BuildAndOpenScene(const std::string& text, const std::string& label, int buildIndex,
                         std::string* error);

  World& world_;
  std::vector<std::string> sceneList_;
  std::vector<bool> unopenable_;  // by build index
  std::vector<PendingLoad> pendingLoads_;
};

// Free functions game code calls (on the current world).
Object* Instantiate(const Template& tmpl, Transform* parent = nullptr);
Object* Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);
Object* Instantiate(Object& original, Transform* parent = nullptr);

struct SceneManager {
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static int activeSceneBuildIndex();
  static std::string activeSceneName();
  static int sceneCountInBuildSettings();
  static bool CanOpenScene(int buildIndex);
  static int BuildIndexOf(std::string_view name);  // -1 when not listed
};

}  // namespace ampere
