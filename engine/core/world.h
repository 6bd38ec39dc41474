#pragma once
// World: one running game. It owns the objects and scenes, the clock, the lifecycle lists,
// routines and delayed calls and the engine systems, and runs the frame loop by walking the
// phases of `Phase` (engine/core/system.h) in order. It opens no file: loaders hand it finished
// trees (AdoptTree, ReplaceActiveScene). Game code reaches the current world through the static
// facades (Time, Input, SceneManager).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace ampere {

struct RoutineEntry;
struct DelayedCall;

struct WorldConfig {
  std::filesystem::path assetDir;  // empty: the default asset directory
  std::filesystem::path dataDir;   // where the store and other data live; empty: no store
  unsigned long long seed = 0;     // 0: seeded from the clock
};

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();
  void MakeCurrent();

  // ---- objects ----
  Object* CreateObject(std::string name = "Object", Transform* parent = nullptr);
  // Deferred to the end of the frame (or after delaySeconds of game time).
  void Destroy(Object* object, float delaySeconds = 0);
  void Destroy(Component* component);
  void DontDestroyOnLoad(Object* object);
  // Adopts a finished tree (parents before children) under a parent, or at the root of the
  // parent's scene or the open scene, and wakes it. Returns the tree's root.
  Object* AdoptTree(std::vector<std::unique_ptr<Object>> objects, Transform* parent);

  Object* Find(std::string_view path) const;  // "Root/Child" in the open or persistent scene
  Object* FindWithTag(const std::string& tag) const;
  std::vector<Object*> FindAllWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  size_t objectCount() const { return pool_.size(); }
  const std::vector<std::unique_ptr<Object>>& objects() const { return pool_; }

  // ---- scenes ----
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Unloads the open scene and opens `tree` in its place (persistent roots join the persistent
  // scene). Only between frames or from the SceneLoad phase: called while game code runs (a
  // behaviour's step or hook, a contact hook, any other phase's callbacks) it refuses, with an
  // error line naming what ran, and returns false; the open scene stays.
  bool ReplaceActiveScene(BuiltTree tree, std::string name, std::string path, int buildIndex);
  // What game code the world runs now ("a behaviour's step", "a contact hook", ...), or null
  // between frames and in the SceneLoad phase: the open scene must not be swapped under it.
  const char* runningGameCode() const { return running_; }
  void AddSceneLoadedListener(std::function<void(Scene&)> listener);

  // ---- time ----
  // Runs one frame of `unscaledDelta` seconds.
  void Step(double unscaledDelta);
  void StepFrames(int frames);       // at the target frame rate's frame time
  void StepSeconds(double seconds);  // frames at the target frame rate for that long
  double frameTime() const;  // 1 / the fixed frame rate if set, else 1 / target frame rate (default 60)
  float deltaTime() const { return stepDelta_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  double time() const { return inFixed_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  long long frameCount() const { return frameCount_; }
  int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }
  // Inside a fixed step: the steps this frame still runs, this one included (0 outside).
  int fixedStepsLeft() const { return fixedStepsLeft_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // Fixed frames (the headless runner's --fps) at this rate, whatever the game asks for; 0: none.
  int fixedFrameRate() const { return fixedFrameRate_; }
  void SetFixedFrameRate(int fps) { fixedFrameRate_ = fps; }
  int sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }
  static constexpr int kNeverSleep = -1;
  static constexpr int kMaxFixedStepsPerFrame = 8;

  bool inFrame() const { return inFrame_; }  // inside Step

  // ---- systems ----
  const std::filesystem::path& assetDir() const { return assetDir_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // The world's system of type T (input, physics, the scene loader ...); null when none.
  template <class T>
  T* GetSystem() const {
    std::size_t slot = SystemSlot<T>();
    if (slot < systemBySlot_.size() && systemBySlot_[slot]) return static_cast<T*>(systemBySlot_[slot]);
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (slot >= systemBySlot_.size()) systemBySlot_.resize(slot + 1, nullptr);
        systemBySlot_[slot] = t;
        return t;
      }
    return nullptr;
  }

  // ---- routines and delayed calls (used by Behaviour) ----
  RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopRoutines(const Behaviour& owner);
  void StopRoutinesOf(const Object& object);
  void Invoke(Behaviour& owner, std::string operation, double delay, double repeat, OpArg arg);
  void CancelInvoke(const Behaviour& owner, std::string_view operation);  // empty: all
  bool IsInvoking(const Behaviour& owner, std::string_view operation) const;

  // ---- application notices (behaviours first, then the systems) ----
  void NotifyFocus(bool focused);
  void NotifyPause(bool paused);
  void NotifyQuit();
  bool quitRequested() const { return quitRequested_; }
  // A non-zero code becomes the run's exit status (a run that cannot go on is not a success).
  void RequestQuit(int exitCode = 0) {
    quitRequested_ = true;
    if (exitCode != 0) quitCode_ = exitCode;
  }
  int quitCode() const { return quitCode_; }

  // ---- engine internals used by objects and components ----
  void OnActiveChanged(Object& object);
  void OnComponentAdded(Component& component);
  void OnEnabledChanged(Component& component);
  void MoveToScene(Object& object, Scene& scene);

 private:
  struct UpdateEntry {
    int order;
    unsigned long long sequence;
    Behaviour* behaviour;
    unsigned char notOverridden = 0;  // the per-frame hooks (HookBit) its type leaves empty
  };
  enum HookBit : unsigned char { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
  void RunPhase(Phase phase, float dt);
  void RunSystems(Phase phase, float dt);
  void RunStarts();
  void RunFixedSteps(double scaledDelta);
  void ForEachLive(void (Behaviour::*hook)(), HookBit bit);
  void RunDelayedCalls();
  void RunRoutines();
  void RunDestruction();
  void RefreshLive(Object& object, std::vector<Behaviour*>& woke);
  void SetLive(Component& c, bool live, std::vector<Behaviour*>& woke);
  void WakeAndEnable(std::vector<Behaviour*>& woke);
  void AddToUpdateList(Behaviour& b);
  void RemoveFromUpdateList(Behaviour& b);
  void FreeObject(Object& object);
  void UnloadScene(Scene& scene);
  void Adopt(Object& object, Scene& scene);
  void Notify(Notice notice, bool value);
  // Marks game code the world runs, for as long as the scope lasts.
  class Running {
   public:
    Running(World& world, const char* what) : world_(world), before_(world.running_) {
      if (what) world.running_ = what;
    }
    ~Running() { world_.running_ = before_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    World& world_;
    const char* before_;
  };
  static void CollectSubtree(Object& object, std::vector<Object*>& out);

  std::filesystem::path assetDir_;
  std::filesystem::path dataDir_;
  std::vector<std::unique_ptr<Object>> pool_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::function<void(Scene&)>> sceneLoadedListeners_;

  std::vector<UpdateEntry> updateList_;
  std::vector<Behaviour*> pendingAdds_;
  std::vector<Behaviour*> startQueue_;
  bool updateListDirty_ = false;
  bool iterating_ = false;
  const char* running_ = nullptr;  // see runningGameCode()
  unsigned long long nextSequence_ = 1;

  std::vector<Object*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct TimedDestroy {
    Ref<Object> object;
    double at;
  };
  std::vector<TimedDestroy> timedDestroys_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<DelayedCall>> delayedCalls_;
  unsigned long long nextRoutineId_ = 1;
  unsigned long long nextCallSequence_ = 1;

  std::vector<std::unique_ptr<System>> systems_;    // in order
  std::vector<System*> phaseSystems_[kPhaseCount];  // per phase, the systems that joined it
  mutable std::vector<System*> systemBySlot_;       // GetSystem's cache, by SystemSlot<T>()

  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
  float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
  float stepDelta_ = 0;  // deltaTime(): delta_, or the fixed step inside one (Time reads it)
  bool inFixed_ = false;
  bool inFrame_ = false;
  long long frameCount_ = 0;
  int fixedStepsLastFrame_ = 0;
  int fixedStepsLeft_ = 0;
  int targetFrameRate_ = 60;
  int fixedFrameRate_ = 0;
  int sleepTimeout_ = -2;  // system setting
  bool quitRequested_ = false;
  int quitCode_ = 0;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (auto& o : pool_) {
    if (o->destroying() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& o : pool_) {
    if (o->destroying() || (!includeInactive && !o->activeInHierarchy())) continue;
    for (auto* t : o->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

// Free functions game code calls (on the current world).
void Destroy(Object* object, float delaySeconds = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(Object* object);

}  // namespace ampere
