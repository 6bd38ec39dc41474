#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/serialize/dump.h"
#include "engine/serialize/scene_builder.h"
#include "engine/serialize/template.h"

namespace ampere {

struct RoutineEntry {
  Ref<Behaviour> owner;
  Routine routine;
  RoutineState state;
  std::shared_ptr<bool> finished = std::make_shared<bool>(false);
  unsigned long long id = 0;
  bool stopped = false;
  bool running = false;
};

struct DelayedCall {
  Ref<Behaviour> owner;
  std::string operation;
  OpArg arg;
  double due = 0;
  double repeat = -1;
  unsigned long long sequence = 0;
  bool cancelled = false;
};

namespace {
World* g_current = nullptr;
// Every live world, oldest first: when the current one goes, the newest remaining one becomes
// current, whatever order worlds are destroyed in.
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}

std::filesystem::path DefaultAssetDir() {
  if (const char* env = std::getenv("AMPERE_ASSETS"); env && *env) return env;
  return AMPERE_DEFAULT_ASSET_DIR;
}

void CollectSubtree(Object& o, std::vector<Object*>& out) {
  out.push_back(&o);
  for (auto* c : o.transform().children()) CollectSubtree(c->object(), out);
}
}  // namespace

World* World::current() { return g_current; }
void World::MakeCurrent() {
  g_current = this;
  PrefStore::SetCurrent(prefs_.get());
}

World::World(WorldConfig config)
    : assetDir_(config.assetDir.empty() ? DefaultAssetDir() : config.assetDir), dataDir_(config.dataDir) {
  LiveWorlds().push_back(this);
  active_ = std::make_unique<Scene>();
  active_->name_ = "Untitled";
  active_->loaded_ = true;
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
  persistent_->persistent_ = true;
  persistent_->loaded_ = true;
  input_ = std::make_unique<Input>();
  if (!dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) Log::Error(Str("cannot create the data directory ", dataDir_.string(), ": ", ec.message()));
    prefs_ = std::make_unique<PrefStore>(dataDir_ / "prefs.db");
  }
  Random::InitState(config.seed);
  MakeCurrent();
  auto factories = SystemRegistry::All();
  std::stable_sort(factories.begin(), factories.end(), [](auto& a, auto& b) { return a.order < b.order; });
  for (auto& f : factories) systems_.push_back(f.create(*this));
}

World::~World() {
  World* keep = g_current;
  MakeCurrent();
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  routines_.clear();
  delayedCalls_.clear();
  systems_.clear();
  if (prefs_) prefs_->Save();
  PrefStore* store = prefs_.get();
  prefs_.reset();
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  g_current = keep == this ? (live.empty() ? nullptr : live.back()) : keep;
  if (PrefStore::current() == store) PrefStore::SetCurrent(g_current ? g_current->prefs() : nullptr);
}

// ---------------------------------------------------------------- objects

void World::Adopt(Object& o, Scene& scene) {
  o.world_ = this;
  o.scene_ = &scene;
  o.poolIndex_ = pool_.size();
  for (auto& c : o.components_) c->sequence_ = nextSequence_++;
}

Object* World::CreateObject(std::string name, Transform* parent) {
  std::vector<std::unique_ptr<Object>> one;
  one.push_back(std::make_unique<Object>(std::move(name)));
  return AdoptTree(std::move(one), parent);
}

Object* World::AdoptTree(std::vector<std::unique_ptr<Object>> objects, Transform* parent) {
  Object* root = objects.front().get();  // parents come before their children
  Scene& scene = parent && parent->object().scene() ? *parent->object().scene() : *active_;
  for (auto& o : objects) {
    Adopt(*o, scene);
    pool_.push_back(std::move(o));
  }
  if (parent) {
    // The root keeps its local pose under the new parent, as an authored child would.
    root->transform_.parent_ = parent;
    parent->children_.push_back(&root->transform_);
  } else {
    scene.roots_.push_back(root);
  }
  root->transform_.MarkDirty();
  OnActiveChanged(*root);
  return root;
}

void World::MoveToScene(Object& object, Scene& scene) {
  std::vector<Object*> all;
  CollectSubtree(object, all);
  for (auto* o : all) o->scene_ = &scene;
}

void World::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  Object& root = object->transform().root().object();
  if (root.scene_ == persistent_.get()) return;
  if (root.scene_) {
    auto& roots = root.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
  }
  persistent_->roots_.push_back(&root);
  MoveToScene(root, *persistent_);
}

void World::Destroy(Object* object, float delaySeconds) {
  if (!object || object->world_ != this) return;
  if (delaySeconds > 0) {
    timedDestroys_.push_back({Ref<Object>(object), time_ + delaySeconds});
    return;
  }
  if (object->destroying_) return;
  std::vector<Object*> all;
  CollectSubtree(*object, all);
  for (auto* o : all) o->destroying_ = true;
  destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component == &component->object().transform()) return;
  if (component->destroying_) return;
  component->destroying_ = true;
  componentDestroyQueue_.push_back(component);
}

Object* World::Instantiate(const Template& tmpl, Transform* parent) {
  BuiltTree tree;
  std::string error;
  if (!BuildTemplate(tmpl, this, tree, error)) {
    Log::Error(error);
    return nullptr;
  }
  return AdoptTree(std::move(tree.objects), parent);
}

Object* World::Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
  Object* o = Instantiate(tmpl, parent);
  if (o) o->transform().SetPositionAndRotation(position, rotation);
  return o;
}

Object* World::Instantiate(Object& original, Transform* parent) {
  Json dump = DumpObject(original, true);
  Template copy("copy of " + original.Path(), Json::object({{"root", dump}}));
  Object* o = Instantiate(copy, parent);
  if (o && !parent) {
    // A copy at the root keeps the original's world pose.
    o->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
    o->transform().SetLocalScale(original.transform().lossyScale());
  }
  if (o) o->SetName(original.name() + "(Clone)");
  return o;
}

Object* World::Find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string_view first = path.substr(0, path.find('/'));
  std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
  for (Scene* s : {active_.get(), persistent_.get()})
    for (Object* r : s->roots_)
      if (r->name() == first) {
        Transform* t = r->transform().Find(rest);
        if (t) return &t->object();
      }
  return nullptr;
}

Object* World::FindWithTag(const std::string& tag) const {
  for (auto& o : pool_)
    if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<Object*> World::FindAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (auto& o : pool_)
    if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- lifecycle

void World::SetLive(Component& c, bool live, std::vector<Behaviour*>& woke) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (b) {
    if (live) {
      woke.push_back(b);
    } else if (b->live_) {
      b->live_ = false;
      RemoveFromUpdateList(*b);
      b->OnDisable();
    }
    return;
  }
  if (c.live_ == live) return;
  c.live_ = live;
  if (live)
    c.OnLive();
  else
    c.OnNotLive();
}

void World::RefreshLive(Object& o, std::vector<Behaviour*>& woke) {
  bool parentActive = !o.transform_.parent_ || o.transform_.parent_->object().activeInHierarchy_;
  bool active = o.activeSelf_ && parentActive && o.world_ == this;
  bool changed = active != o.activeInHierarchy_;
  o.activeInHierarchy_ = active;
  if (!active && changed) StopRoutinesOf(o);
  for (auto& c : o.components_) {
    bool live = active && c->enabled_ && !c->destroying_;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      // Wake-up needs only an active object; enabling also needs the behaviour's own switch.
      if (active && !c->destroying_ && (!b->awoken_ || (live && !b->live_))) woke.push_back(b);
      if (!live && b->live_) SetLive(*b, false, woke);
    } else {
      SetLive(*c, live, woke);
    }
  }
  for (auto* child : o.transform_.children_) RefreshLive(child->object(), woke);
}

void World::WakeAndEnable(std::vector<Behaviour*>& woke) {
  std::stable_sort(woke.begin(), woke.end(), [](Behaviour* a, Behaviour* b) {
    if (a->type().executionOrder != b->type().executionOrder)
      return a->type().executionOrder < b->type().executionOrder;
    return a->sequence_ < b->sequence_;
  });
  woke.erase(std::unique(woke.begin(), woke.end()), woke.end());
  std::vector<Ref<Behaviour>> refs(woke.begin(), woke.end());
  for (auto& ref : refs) {
    Behaviour* b = ref.get();
    if (!b || b->destroying_ || !b->object().activeInHierarchy_) continue;
    if (!b->awoken_) {
      b->awoken_ = true;
      b->Awake();
    }
    b = ref.get();
    if (!b || !b->enabled_ || b->destroying_ || !b->object().activeInHierarchy_ || b->live_) continue;
    b->live_ = true;
    b->OnEnable();
    if (!b->live_) continue;  // disabled itself
    AddToUpdateList(*b);
    if (!b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      startQueue_.push_back(b);
    }
  }
}

void World::OnActiveChanged(Object& object) {
  std::vector<Behaviour*> woke;
  RefreshLive(object, woke);
  WakeAndEnable(woke);
}

void World::OnComponentAdded(Component& c) {
  c.sequence_ = nextSequence_++;
  if (!c.object().activeInHierarchy_) return;
  std::vector<Behaviour*> woke;
  SetLive(c, c.enabled_, woke);
  WakeAndEnable(woke);
}

void World::OnEnabledChanged(Component& c) {
  if (!c.object().activeInHierarchy_ || c.destroying_) return;
  std::vector<Behaviour*> woke;
  SetLive(c, c.enabled_, woke);
  WakeAndEnable(woke);
}

void World::AddToUpdateList(Behaviour& b) {
  if (b.inUpdateList_) return;
  b.inUpdateList_ = true;
  if (iterating_) {
    pendingAdds_.push_back(&b);
    return;
  }
  UpdateEntry e{b.type().executionOrder, b.sequence_, &b};
  auto it = std::upper_bound(updateList_.begin(), updateList_.end(), e, [](const UpdateEntry& a, const UpdateEntry& x) {
    return a.order != x.order ? a.order < x.order : a.sequence < x.sequence;
  });
  updateList_.insert(it, e);
}

void World::RemoveFromUpdateList(Behaviour& b) {
  if (!b.inUpdateList_) return;
  b.inUpdateList_ = false;
  auto pit = std::find(pendingAdds_.begin(), pendingAdds_.end(), &b);
  if (pit != pendingAdds_.end()) {
    pendingAdds_.erase(pit);
    return;
  }
  UpdateEntry key{b.type().executionOrder, b.sequence_, nullptr};
  auto it = std::lower_bound(updateList_.begin(), updateList_.end(), key, [](const UpdateEntry& a, const UpdateEntry& x) {
    return a.order != x.order ? a.order < x.order : a.sequence < x.sequence;
  });
  if (it != updateList_.end() && it->behaviour == &b) {
    it->behaviour = nullptr;
    updateListDirty_ = true;
  }
}

void World::RunStarts() {
  while (!startQueue_.empty()) {
    std::vector<Ref<Behaviour>> batch(startQueue_.begin(), startQueue_.end());
    startQueue_.clear();
    for (auto& ref : batch) {
      Behaviour* b = ref.get();
      if (!b) continue;
      b->startQueued_ = false;
      if (b->started_ || !b->live_ || b->destroying_ || b->object().destroying_) continue;
      b->started_ = true;
      b->Start();
    }
  }
}

void World::ForEachLive(void (Behaviour::*hook)()) {
  iterating_ = true;
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Behaviour* b = updateList_[i].behaviour;
    if (b && b->started_ && b->live_ && !b->destroying_ && !b->object().destroying_) (b->*hook)();
  }
  iterating_ = false;
  if (!pendingAdds_.empty()) {
    auto adds = std::move(pendingAdds_);
    pendingAdds_.clear();
    for (auto* b : adds) {
      b->inUpdateList_ = false;
      AddToUpdateList(*b);
    }
  }
}

void World::RunFixedSteps() {
  accumulator_ += delta_;
  int steps = 0;
  while (accumulator_ + 1e-9 >= Time::kFixedDeltaTime) {
    if (steps == kMaxFixedStepsPerFrame) {
      accumulator_ = std::fmod(accumulator_, Time::kFixedDeltaTime);  // drop what cannot be caught up
      break;
    }
    accumulator_ -= Time::kFixedDeltaTime;
    fixedTime_ += Time::kFixedDeltaTime;
    inFixed_ = true;
    ForEachLive(&Behaviour::FixedUpdate);
    for (auto& s : systems_) s->FixedStep(static_cast<float>(Time::kFixedDeltaTime));
    inFixed_ = false;
    ++steps;
  }
  fixedStepsLastFrame_ = steps;
}

void World::Step(double unscaledDelta) {
  MakeCurrent();
  ++frameCount_;
  inFrame_ = true;
  unscaledDelta_ = static_cast<float>(unscaledDelta);
  double capped = std::min(unscaledDelta, 1.0 / 3.0);  // a long hitch must not explode physics
  delta_ = static_cast<float>(capped * timeScale_);
  time_ += capped * timeScale_;
  unscaledTime_ += unscaledDelta;

  input_->BeginFrame();
  for (auto& s : systems_) s->FrameStart();
  RunStarts();
  RunFixedSteps();
  RunStarts();
  ForEachLive(&Behaviour::Update);
  RunDelayedCalls();
  RunRoutines();
  for (auto& s : systems_) s->AfterUpdate(delta_);
  ForEachLive(&Behaviour::LateUpdate);
  for (auto& s : systems_) s->AfterLateUpdate();
  RunDestruction();
  RunSceneLoads();
  for (auto& s : systems_) s->EndOfFrame();
  if (updateListDirty_) {
    updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(), [](auto& e) { return !e.behaviour; }),
                      updateList_.end());
    updateListDirty_ = false;
  }
  if (prefs_) prefs_->EndFrame();
  inFrame_ = false;
}

double World::frameTime() const { return 1.0 / (targetFrameRate_ > 0 ? targetFrameRate_ : 60); }
void World::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(frameTime());
}
void World::StepSeconds(double seconds) {
  double end = unscaledTime_ + seconds - 1e-9;
  while (unscaledTime_ < end) Step(frameTime());
}

void World::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

// ---------------------------------------------------------------- delayed calls and routines

void World::Invoke(Behaviour& owner, std::string operation, double delay, double repeat, OpArg arg) {
  if (!owner.type().FindOperation(operation)) {
    Log::Error(Str("Invoke: ", owner.typeName(), " on ", owner.object().Path(), " has no operation \"", operation,
                   "\""));
    return;
  }
  auto call = std::make_unique<DelayedCall>();
  call->owner = &owner;
  call->operation = std::move(operation);
  call->arg = std::move(arg);
  call->due = time_ + std::max(0.0, delay);
  call->repeat = repeat;
  call->sequence = nextCallSequence_++;
  delayedCalls_.push_back(std::move(call));
}

void World::CancelInvoke(const Behaviour& owner, std::string_view operation) {
  for (auto& c : delayedCalls_)
    if (c->owner.get() == &owner && (operation.empty() || c->operation == operation)) c->cancelled = true;
}

bool World::IsInvoking(const Behaviour& owner, std::string_view operation) const {
  for (auto& c : delayedCalls_)
    if (!c->cancelled && c->owner.get() == &owner && (operation.empty() || c->operation == operation)) return true;
  return false;
}

void World::RunDelayedCalls() {
  std::vector<DelayedCall*> due;
  for (auto& c : delayedCalls_)
    if (!c->cancelled && c->due <= time_ + 1e-9) due.push_back(c.get());
  std::sort(due.begin(), due.end(),
            [](auto* a, auto* b) { return a->due != b->due ? a->due < b->due : a->sequence < b->sequence; });
  for (auto* c : due) {
    if (c->cancelled) continue;
    Behaviour* b = c->owner.get();
    if (!b || b->destroying_) {
      c->cancelled = true;
      continue;
    }
    if (c->repeat > 0)
      c->due += c->repeat;
    else
      c->cancelled = true;
    if (const Operation* op = b->type().FindOperation(c->operation)) op->call(*b, c->arg);
  }
  delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                                     [](auto& c) { return c->cancelled || !c->owner; }),
                      delayedCalls_.end());
}

RoutineHandle World::StartRoutine(Behaviour& owner, Routine routine) {
  if (!routine.handle() || !owner.object().activeInHierarchy_) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = &owner;
  entry->id = nextRoutineId_++;
  entry->routine = std::move(routine);
  entry->routine.handle().promise().state = &entry->state;
  entry->state.leaf = entry->routine.handle();
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  RoutineHandle handle(e->finished, e->id);
  e->running = true;
  e->state.leaf.resume();
  e->running = false;
  if (e->state.finished) *e->finished = true;
  return handle;
}

void World::StopRoutine(const RoutineHandle& routine) {
  for (auto& e : routines_)
    if (e->id == routine.id()) {
      e->stopped = true;
      *e->finished = true;
    }
}

void World::StopRoutines(const Behaviour& owner) {
  for (auto& e : routines_)
    if (e->owner.get() == &owner) {
      e->stopped = true;
      *e->finished = true;
    }
}

void World::StopRoutinesOf(const Object& object) {
  for (auto& e : routines_) {
    Behaviour* b = e->owner.get();
    if (b && &b->object() == &object) {
      e->stopped = true;
      *e->finished = true;
    }
  }
}

void World::RunRoutines() {
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->stopped || e->state.finished) continue;
    Behaviour* b = e->owner.get();
    if (!b || b->destroying_ || !b->object().activeInHierarchy_) {
      e->stopped = true;
      *e->finished = true;
      continue;
    }
    RoutineState& s = e->state;
    bool later = frameCount_ > s.frame;
    bool ready = false;
    switch (s.kind) {
      case RoutineState::Kind::None: ready = true; break;
      case RoutineState::Kind::NextFrame: ready = later; break;
      case RoutineState::Kind::GameTime: ready = later && time_ + 1e-9 >= s.until; break;
      case RoutineState::Kind::RealTime: ready = later && unscaledTime_ + 1e-9 >= s.until; break;
      case RoutineState::Kind::Until: ready = later && (!s.predicate || s.predicate()); break;
      case RoutineState::Kind::Done: break;
    }
    if (!ready) continue;
    s.kind = RoutineState::Kind::None;
    s.predicate = nullptr;
    e->running = true;
    s.leaf.resume();
    e->running = false;
    if (s.finished) *e->finished = true;
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](auto& e) { return !e->running && (e->stopped || e->state.finished); }),
                  routines_.end());
}

// ---------------------------------------------------------------- destruction

void World::FreeObject(Object& object) {
  for (auto& c : object.components_) c->OnFree();
  size_t i = object.poolIndex_;
  if (i < pool_.size() && pool_[i].get() == &object) {
    std::unique_ptr<Object> owned = std::move(pool_[i]);
    if (i + 1 != pool_.size()) {
      pool_[i] = std::move(pool_.back());
      pool_[i]->poolIndex_ = i;
    }
    pool_.pop_back();
    // `owned` frees the object here; its handles are released, so Refs read empty.
  }
}

void World::RunDestruction() {
  for (auto& t : timedDestroys_)
    if (t.object && t.at <= time_ + 1e-9) {
      Destroy(t.object.get(), 0);
      t.object.Reset();
    }
  timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(), [](auto& t) { return !t.object; }),
                       timedDestroys_.end());

  for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
    std::vector<Ref<Component>> comps(componentDestroyQueue_.begin(), componentDestroyQueue_.end());
    componentDestroyQueue_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      std::vector<Behaviour*> unused;
      SetLive(*c, false, unused);
      auto* b = dynamic_cast<Behaviour*>(c);
      if (b && b->awoken_) b->OnDestroy();
      if (b) StopRoutines(*b);
      c = ref.get();
      if (!c) continue;
      c->OnFree();
      auto& list = c->object().components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }

    std::vector<Ref<Object>> objs(destroyQueue_.begin(), destroyQueue_.end());
    destroyQueue_.clear();
    for (auto& ref : objs) {
      Object* root = ref.get();
      if (!root) continue;
      std::vector<Object*> all;
      CollectSubtree(*root, all);
      std::vector<Behaviour*> unused;
      for (auto* o : all) {
        bool wasActive = o->activeInHierarchy_;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
          if (wasActive || c->live_) SetLive(*c, false, unused);
        }
      }
      for (auto* o : all)
        for (auto& c : o->components_)
          if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->OnDestroy();
      for (auto* o : all) StopRoutinesOf(*o);
      if (!ref) continue;
      root->transform_.DetachFromParent();
      for (auto it = all.rbegin(); it != all.rend(); ++it) FreeObject(**it);
    }
  }
  // Routines whose owners went away are freed once they are not running.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->running && !e->owner; }),
                  routines_.end());
}

void World::UnloadScene(Scene& scene) {
  std::vector<Object*> roots = scene.roots_;
  for (auto* r : roots) Destroy(r, 0);
  RunDestruction();
  scene.roots_.clear();
}

// ---------------------------------------------------------------- scenes

std::string World::SceneName(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
  return std::filesystem::path(sceneList_[buildIndex]).stem().string();
}

int World::BuildIndexOf(std::string_view name) const {
  for (int i = 0; i < sceneCount(); ++i)
    if (SceneName(i) == name || sceneList_[i] == name) return i;
  return -1;
}

void World::SetSceneList(std::vector<std::string> paths) { sceneList_ = std::move(paths); }

bool World::LoadSceneList(std::string* error) {
  auto file = assetDir_ / "build.json";
  std::ifstream in(file);
  auto fail = [&](const std::string& message) {
    std::string m = "build.json: " + message;
    Log::Error(m);
    if (error) *error = m;
    return false;
  };
  if (!in) return fail("cannot read " + file.string());
  Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    return fail("field \"scenes\": expected a list of scene paths");
  std::vector<std::string> paths;
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    auto& p = doc["scenes"][i];
    if (!p.is_string()) return fail("field \"scenes[" + std::to_string(i) + "]\": expected a scene path");
    paths.push_back(p.get<std::string>());
  }
  sceneList_ = std::move(paths);
  return true;
}

void World::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  sceneLoadedListeners_.push_back(std::move(listener));
}

bool World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error(Str("LoadScene: no scene at build index ", buildIndex, " (the list has ", sceneCount(), ")"));
    return false;
  }
  pendingLoads_.push_back({buildIndex, nullptr, frameCount_});
  return true;
}

bool World::LoadScene(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error(Str("LoadScene: no scene named \"", name, "\" in the scene list"));
    return false;
  }
  return LoadScene(index);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error(Str("LoadSceneAsync: no scene at build index ", buildIndex));
    op->done_ = op->failed_ = true;
    return op;
  }
  op->progress_ = 0.1f;
  // Asked between frames, the request belongs to the next frame; it completes on the one after.
  pendingLoads_.push_back({buildIndex, op, inFrame_ ? frameCount_ : frameCount_ + 1});
  return op;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error(Str("LoadSceneAsync: no scene named \"", name, "\" in the scene list"));
    auto op = std::make_shared<AsyncOperation>();
    op->done_ = op->failed_ = true;
    return op;
  }
  return LoadSceneAsync(index);
}

void World::RunSceneLoads() {
  if (pendingLoads_.empty()) return;
  // Asynchronous loads finish on a later frame than the one that asked.
  std::vector<PendingLoad> ready, waiting;
  for (auto& p : pendingLoads_) {
    if (p.async && p.requestedFrame >= frameCount_) {
      p.async->progress_ = 0.9f;
      waiting.push_back(p);
    } else {
      ready.push_back(p);
    }
  }
  pendingLoads_ = waiting;
  if (ready.empty()) return;
  // Several requests in one frame: the last one is the scene that ends up open.
  PendingLoad last = ready.back();
  std::string error;
  bool ok = OpenSceneNow(assetDir_ / sceneList_[last.buildIndex], last.buildIndex, &error);
  for (auto& p : ready)
    if (p.async) {
      p.async->done_ = true;
      p.async->failed_ = !ok;
    }
}

bool World::OpenSceneNow(const std::filesystem::path& file, int buildIndex, std::string* error) {
  std::string label = file.lexically_relative(assetDir_).string();
  if (label.empty() || label.rfind("..", 0) == 0) label = file.string();
  std::ifstream in(file);
  if (!in) {
    std::string m = label + ": cannot read the scene file";
    Log::Error(m);
    if (error) *error = m;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return BuildAndOpenScene(text.str(), label, buildIndex, error);
}

bool World::OpenSceneFromString(const std::string& json, const std::string& label, std::string* error) {
  return BuildAndOpenScene(json, label, -1, error);
}

bool World::BuildAndOpenScene(const std::string& text, const std::string& label, int buildIndex, std::string* error) {
  MakeCurrent();
  BuiltTree tree;
  std::string err;
  Json doc = Json::parse(text, nullptr, false);
  bool ok = !doc.is_discarded();
  if (!ok) err = label + ": not valid JSON";
  if (ok) ok = BuildScene(doc, label, this, tree, err);
  if (!ok) {
    Log::Error(err);
    if (error) *error = err;
    return false;
  }
  for (auto& s : systems_) s->BeforeSceneUnload();
  UnloadScene(*active_);
  // Pending calls and routines of the old scene's objects are gone with them.
  active_->name_ = tree.sceneName.empty() ? std::filesystem::path(label).stem().string() : tree.sceneName;
  active_->path_ = label;
  active_->buildIndex_ = buildIndex;
  std::vector<Behaviour*> woke;
  for (auto& o : tree.objects) {
    Adopt(*o, *active_);
    pool_.push_back(std::move(o));
  }
  for (size_t i = 0; i < tree.roots.size(); ++i) {
    Object* r = tree.roots[i];
    if (tree.persistentRoots[i]) {
      persistent_->roots_.push_back(r);
      MoveToScene(*r, *persistent_);
    } else {
      active_->roots_.push_back(r);
    }
    r->transform_.MarkDirty();
  }
  for (auto* r : tree.roots) RefreshLive(*r, woke);
  WakeAndEnable(woke);
  for (auto& s : systems_) s->AfterSceneLoad();
  for (auto& l : sceneLoadedListeners_) l(*active_);
  if (!firstSceneLoaded_) {
    firstSceneLoaded_ = true;
    Application::RaiseFirstSceneLoaded();
  }
  return true;
}

// ---------------------------------------------------------------- application notices

template <class F>
static void ForEachBehaviour(const std::vector<std::unique_ptr<Object>>& pool, F f) {
  std::vector<Ref<Behaviour>> all;
  for (auto& o : pool)
    if (o->activeInHierarchy() && !o->destroying())
      for (auto& c : o->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) all.emplace_back(b);
  for (auto& r : all)
    if (r) f(*r.get());
}

void World::NotifyFocus(bool focused) {
  ForEachBehaviour(pool_, [&](Behaviour& b) { b.OnApplicationFocus(focused); });
  Application::RaiseFocus(focused);
}
void World::NotifyPause(bool paused) {
  ForEachBehaviour(pool_, [&](Behaviour& b) { b.OnApplicationPause(paused); });
  Application::RaisePause(paused);
}
void World::NotifyQuit() {
  ForEachBehaviour(pool_, [&](Behaviour& b) { b.OnApplicationQuit(); });
  Application::RaiseQuit();
  if (prefs_) prefs_->Save();
}

// ---------------------------------------------------------------- facades

static World& W() { return *World::current(); }

void Destroy(Object* object, float delaySeconds) {
  if (World::current()) W().Destroy(object, delaySeconds);
}
void Destroy(Component* component) {
  if (World::current()) W().Destroy(component);
}
void DontDestroyOnLoad(Object* object) {
  if (World::current()) W().DontDestroyOnLoad(object);
}
Object* Instantiate(const Template& tmpl, Transform* parent) { return W().Instantiate(tmpl, parent); }
Object* Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
  return W().Instantiate(tmpl, position, rotation, parent);
}
Object* Instantiate(Object& original, Transform* parent) { return W().Instantiate(original, parent); }

void SceneManager::LoadScene(std::string_view name) { W().LoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { W().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) { return W().LoadSceneAsync(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) { return W().LoadSceneAsync(buildIndex); }
int SceneManager::activeSceneBuildIndex() { return W().activeScene().buildIndex(); }
std::string SceneManager::activeSceneName() { return W().activeScene().name(); }
int SceneManager::sceneCountInBuildSettings() { return W().sceneCount(); }

float Time::deltaTime() { return W().deltaTime(); }
float Time::unscaledDeltaTime() { return W().unscaledDeltaTime(); }
float Time::time() { return static_cast<float>(W().time()); }
float Time::unscaledTime() { return static_cast<float>(W().unscaledTime()); }
double Time::timeAsDouble() { return W().time(); }
double Time::unscaledTimeAsDouble() { return W().unscaledTime(); }
float Time::timeScale() { return W().timeScale(); }
void Time::SetTimeScale(float scale) { W().SetTimeScale(scale); }
long long Time::frameCount() { return W().frameCount(); }

}  // namespace ampere
