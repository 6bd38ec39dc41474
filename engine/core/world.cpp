/*
 * Builds and tears down a running game, tracks which one is current, and brings finished object
 * trees into its scenes. Incoming objects are adopted, moved into the pool that owns them and
 * linked to a scene's root list or a parent; only then is the tree activated, so its wake-up hooks
 * meet a complete tree. The current world and the address Time reads its delta from change
 * together, and teardown keeps the dying world current until its last hooks have run.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world_routines.h"

namespace ampere {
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
}  // namespace

void World::CollectSubtree(Object& o, std::vector<Object*>& out) {
  out.push_back(&o);
  for (auto* c : o.transform().children()) CollectSubtree(c->object(), out);
}

World* World::current() { return g_current; }
void World::MakeCurrent() {
  g_current = this;
  Time::delta_ = &stepDelta_;
  for (auto& s : systems_) s->BecameCurrent();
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
  Random::InitState(config.seed);
  // Set by hand because a factory may already ask for the current world or the delta; MakeCurrent
  // below repeats it once there are systems to tell.
  g_current = this;
  Time::delta_ = &stepDelta_;
  auto factories = SystemRegistry::All();
  std::stable_sort(factories.begin(), factories.end(), [](auto& a, auto& b) { return a.order < b.order; });
  for (auto& f : factories) {
    systems_.push_back(f.create(*this));
    for (Phase p : systems_.back()->joins())
      phaseSystems_[static_cast<size_t>(p)].push_back(systems_.back().get());
  }
  MakeCurrent();
}

World::~World() {
  World* keep = g_current;
  MakeCurrent();  // what the scenes' last hooks write goes to this world's store
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  routines_.clear();
  delayedCalls_.clear();
  // The slot cache and the phase lists point into systems_, so they are emptied before the systems
  // go.
  systemBySlot_.clear();
  for (auto& list : phaseSystems_) list.clear();
  systems_.clear();  // in order: the preference store, last, commits what the others wrote
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // With worlds A, B and C alive and C current, destroying C hands over to B, while destroying A
  // leaves C current.
  g_current = keep == this ? (live.empty() ? nullptr : live.back()) : keep;
  if (g_current)
    g_current->MakeCurrent();
  else
    Time::delta_ = &Time::kNoWorld;
}

void World::Adopt(Object& o, Scene& scene) {
  o.world_ = this;
  o.scene_ = &scene;
  // The slot the object is about to get: with 5 objects pooled it is 5. The caller must push the
  // object right after this call, since FreeObject finds it by this index.
  o.poolIndex_ = pool_.size();
  for (auto& c : o.components_) c->sequence_ = nextSequence_++;
}

Object* World::CreateObject(std::string name, Transform* parent) {
  std::vector<std::unique_ptr<Object>> one;
  one.push_back(std::make_unique<Object>(std::move(name)));
  return AdoptTree(std::move(one), parent);
}

// Needs at least one object, the root first. All of them are pooled and linked before
// OnActiveChanged, so an Awake can already reach the whole tree.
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

// Changes only the scene pointers; the scenes' root lists are the caller's to update.
void World::MoveToScene(Object& object, Scene& scene) {
  std::vector<Object*> all;
  CollectSubtree(object, all);
  for (auto* o : all) o->scene_ = &scene;
}

void World::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  // The whole tree moves, even when a child is passed. A second call returns below, so a root is
  // not listed twice.
  Object& root = object->transform().root().object();
  if (root.scene_ == persistent_.get()) return;
  if (root.scene_) {
    auto& roots = root.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
  }
  persistent_->roots_.push_back(&root);
  MoveToScene(root, *persistent_);
}

Object* World::Find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // "/Ui/Panel/Ok" gives first "Ui" and rest "Panel/Ok"; without a further slash, rest is empty.
  std::string_view first = path.substr(0, path.find('/'));
  std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
  for (Scene* s : {active_.get(), persistent_.get()})
    for (Object* r : s->roots_)
      if (r->name() == first) {
        // A miss under one root goes on to the next root of that name. Roots are not checked for
        // being active, unlike in the tag searches.
        Transform* t = r->transform().Find(rest);
        if (t) return &t->object();
      }
  return nullptr;
}

// Pool order is not creation order: FreeObject fills a gap with the last object, so which match
// comes first can change.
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

bool World::ReplaceActiveScene(BuiltTree tree, std::string name, std::string path, int buildIndex) {
  if (running_) {
    Log::Error(Str("ReplaceActiveScene(\"", name, "\"): refused during ", running_,
                   "; SceneManager::LoadScene swaps the scene at the end of the frame"));
    return false;
  }
  // Also makes a nested call from a hook or listener below refuse.
  Running loading(*this, "a scene load");
  MakeCurrent();
  for (auto& s : systems_) s->BeforeSceneUnload();
  UnloadScene(*active_);
  // Pending calls and routines of the old scene's objects are gone with them.
  active_->name_ = std::move(name);
  active_->path_ = std::move(path);
  active_->buildIndex_ = buildIndex;
  std::vector<Behaviour*> woke;
  for (auto& o : tree.objects) {
    Adopt(*o, *active_);
    pool_.push_back(std::move(o));
  }
  for (size_t i = 0; i < tree.roots.size(); ++i) {
    Object* r = tree.roots[i];
    if (tree.persistentRoot(i)) {
      persistent_->roots_.push_back(r);
      MoveToScene(*r, *persistent_);
    } else {
      active_->roots_.push_back(r);
    }
    r->transform_.MarkDirty();
  }
  // All roots gather into one list, so execution order holds across the whole scene and no Awake
  // runs before every root has its active state.
  for (auto* r : tree.roots) RefreshLive(*r, woke);
  WakeAndEnable(woke);
  // Awake and OnEnable have run by now; Start still waits in startQueue_ for RunStarts.
  for (auto& s : systems_) s->AfterSceneLoad();
  for (auto& l : sceneLoadedListeners_) l(*active_);
  return true;
}

void World::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  sceneLoadedListeners_.push_back(std::move(listener));
}

}  // namespace ampere
