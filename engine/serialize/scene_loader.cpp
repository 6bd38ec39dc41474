/*
 * Opens scenes in a world and adds template instances to it. Load calls only queue a request; Run
 * later picks the requests that are due and opens at most one scene, by way of OpenSceneNow and
 * BuildAndOpenScene. The scene list and the unopenable marks are parallel and share the build
 * index. Instantiate skips the queue and adopts its tree at once. The free functions and
 * SceneManager forward to the current world, which must exist.
 */
#include "engine/serialize/scene_loader.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/serialize/asset_file.h"
#include "engine/serialize/dump.h"
#include "engine/serialize/scene_builder.h"
#include "engine/serialize/template.h"

namespace ampere {

// The result is dereferenced unchecked, so the world must already have this system.
SceneLoader& SceneLoader::Of(World& world) { return *world.GetSystem<SceneLoader>(); }

// "levels/Intro.json" gives "Intro"; an index out of range gives an empty string.
std::string SceneLoader::SceneName(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
  return std::filesystem::path(sceneList_[buildIndex]).stem().string();
}

// Accepts the bare name or the whole listed path, and the first match wins. With "a/Main.json" and
// "b/Main.json", "Main" gives 0 and "b/Main.json" gives 1.
int SceneLoader::BuildIndexOf(std::string_view name) const {
  for (int i = 0; i < sceneCount(); ++i)
    if (SceneName(i) == name || sceneList_[i] == name) return i;
  return -1;
}

void SceneLoader::SetSceneList(std::vector<std::string> paths) {
  sceneList_ = std::move(paths);
  unopenable_.assign(sceneList_.size(), false);
  std::error_code ec;
  for (size_t i = 0; i < sceneList_.size(); ++i) {
    // A missing file is marked but stays in the list, so the build indices after it do not shift.
    // The error code overload makes a file system error count as missing instead of throwing.
    if (std::filesystem::is_regular_file(world_.assetDir() / sceneList_[i], ec)) continue;
    Log::Error(Str("build.json: scenes[", i, "] names \"", sceneList_[i], "\", which is not a file in ",
                   world_.assetDir().string(), "; that scene is skipped"));
    unopenable_[i] = true;
  }
}

// An entry can turn unopenable later, when reading or building it fails. Only SetSceneList clears
// the marks here.
bool SceneLoader::CanOpen(int buildIndex) const {
  return buildIndex >= 0 && buildIndex < sceneCount() && !unopenable_[buildIndex];
}

bool SceneLoader::LoadSceneList(std::string* error) {
  auto file = world_.assetDir() / "build.json";
  std::string text, why;
  bool read = ReadAssetFile(world_.assetDir(), file, text, why);
  auto fail = [&](const std::string& message) {
    std::string m = "build.json: " + message;
    Log::Error(m);
    if (error) *error = m;
    return false;
  };
  if (!read) return fail("cannot read " + file.string() + ": " + why);
  JsonRead parsed = ParseJson(text);
  if (!parsed.ok()) return fail("not valid JSON (" + parsed.error + ")");
  Json doc = std::move(parsed.value);
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    return fail("field \"scenes\": expected a list of scene paths");
  // Collected apart from the live list, so a bad entry leaves the previous scene list as it was.
  std::vector<std::string> paths;
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    auto& p = doc["scenes"][i];
    if (!p.is_string()) return fail("field \"scenes[" + std::to_string(i) + "]\": expected a scene path");
    paths.push_back(p.get<std::string>());
  }
  SetSceneList(std::move(paths));
  return true;
}

// True means the request was queued, not that the scene opened; a broken file shows up only when
// Run gets to it.
bool SceneLoader::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error(Str("LoadScene: no scene at build index ", buildIndex, " (the list has ", sceneCount(), ")"));
    return false;
  }
  pendingLoads_.push_back({buildIndex, nullptr, world_.frameCount()});
  return true;
}

bool SceneLoader::LoadScene(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error(Str("LoadScene: no scene named \"", name, "\" in the scene list"));
    return false;
  }
  return LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error(Str("LoadSceneAsync: no scene at build index ", buildIndex));
    // A failed request still returns an operation, already done, so callers that poll it do not
    // wait forever.
    op->done_ = op->failed_ = true;
    return op;
  }
  op->progress_ = 0.1f;
  // Asked between frames, the request belongs to the next frame; it completes on the one after.
  pendingLoads_.push_back({buildIndex, op, world_.inFrame() ? world_.frameCount() : world_.frameCount() + 1});
  return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error(Str("LoadSceneAsync: no scene named \"", name, "\" in the scene list"));
    auto op = std::make_shared<AsyncOperation>();
    op->done_ = op->failed_ = true;
    return op;
  }
  return LoadSceneAsync(index);
}

void SceneLoader::Run(Phase, float) {
  if (pendingLoads_.empty()) return;
  // Asynchronous loads finish on a later frame than the one that asked.
  std::vector<PendingLoad> ready, waiting;
  for (auto& p : pendingLoads_) {
    // An asynchronous request made in frame 10 waits in that frame's Run, because 10 >= 10, and
    // opens in frame 11. Made between frames while the count is 10, it is stored as 11 and opens
    // in frame 12. A request without an operation is due at the next Run.
    if (p.async && p.requestedFrame >= world_.frameCount()) {
      p.async->progress_ = 0.9f;
      waiting.push_back(p);
    } else {
      ready.push_back(p);
    }
  }
  // Stored before the scene opens, so requests made during the opening join the queue instead of
  // being overwritten.
  pendingLoads_ = waiting;
  if (ready.empty()) return;
  // Several requests in one frame: the last one is the scene that ends up open.
  PendingLoad last = ready.back();
  std::string error;
  bool ok = OpenSceneNow(world_.assetDir() / sceneList_[last.buildIndex], last.buildIndex, &error);
  // Requests that lost to the last one are finished too, and report the outcome of the scene that
  // was opened instead.
  for (auto& p : ready)
    if (p.async) {
      p.async->done_ = true;
      p.async->failed_ = !ok;
    }
}

// Returns true when the call must stop, with the error already logged and passed on.
bool SceneLoader::RefusedNow(const std::string& label, std::string* error) {
  const char* running = world_.runningGameCode();
  if (!running) return false;
  std::string m = Str("OpenSceneNow(", label, "): refused during ", running,
                      "; LoadScene opens a scene at the end of the frame");
  Log::Error(m);
  if (error) *error = m;
  return true;
}

bool SceneLoader::OpenSceneNow(const std::filesystem::path& file, int buildIndex, std::string* error) {
  std::string label = file.lexically_relative(world_.assetDir()).string();
  // A file outside the asset directory, or one that cannot be made relative to it, is labelled
  // with its full path.
  if (label.empty() || label.rfind("..", 0) == 0) label = file.string();
  if (RefusedNow(label, error)) return false;
  std::string text, why;
  if (!ReadAssetFile(world_.assetDir(), file, text, why)) {
    std::string m = label + ": cannot read the scene file: " + why;
    Log::Error(m);
    if (error) *error = m;
    if (buildIndex >= 0 && buildIndex < sceneCount()) unopenable_[buildIndex] = true;
    return false;
  }
  return BuildAndOpenScene(text, label, buildIndex, error);
}

bool SceneLoader::OpenSceneFromString(const std::string& json, const std::string& label, std::string* error) {
  if (RefusedNow(label, error)) return false;
  // The index -1 says the scene is not in the list, so a failure marks no entry.
  return BuildAndOpenScene(json, label, -1, error);
}

bool SceneLoader::BuildAndOpenScene(const std::string& text, const std::string& label, int buildIndex,
                                    std::string* error) {
  // Comes before the build, so that code run while components are created finds this world through
  // World::current().
  world_.MakeCurrent();
  BuiltTree tree;
  std::string err;
  // With exceptions turned off, the parser returns a discarded value for bad text, which is tested
  // next.
  Json doc = Json::parse(text, nullptr, false);
  bool ok = !doc.is_discarded();
  if (!ok) err = label + ": not valid JSON";
  // References that leave a scene file resolve within the scene, never in the world.
  if (ok) ok = BuildScene(doc, label, nullptr, tree, err);
  if (!ok) {
    Log::Error(err);
    if (error) *error = err;
    if (buildIndex >= 0 && buildIndex < sceneCount()) unopenable_[buildIndex] = true;
    return false;
  }
  std::string name = tree.sceneName.empty() ? std::filesystem::path(label).stem().string() : tree.sceneName;
  // A refusal here does not mark the entry as unopenable, since its file was read and built
  // without error.
  if (!world_.ReplaceActiveScene(std::move(tree), std::move(name), label, buildIndex)) {
    if (error) *error = label + ": the open scene cannot be replaced now";
    return false;
  }
  return true;
}

Object* SceneLoader::Instantiate(const Template& tmpl, Transform* parent) {
  BuiltTree tree;
  std::string error;
  // Absolute references that match nothing in the template are looked up among the world's live
  // objects.
  if (!BuildTemplate(
          tmpl, [this](std::string_view path) { return world_.Find(path); }, tree, error)) {
    Log::Error(error);
    return nullptr;
  }
  return world_.AdoptTree(std::move(tree.objects), parent);
}

Object* SceneLoader::Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
  Object* o = Instantiate(tmpl, parent);
  // The pose is in world space and is set after adoption, so the tree enters the world with the
  // template's own pose.
  if (o) o->transform().SetPositionAndRotation(position, rotation);
  return o;
}

Object* SceneLoader::Instantiate(Object& original, Transform* parent) {
  // The copy goes through JSON and the normal template build, so it carries what the dump writes.
  // With a parent given, it keeps its local values under that parent.
  Json dump = DumpObject(original, true);
  Template copy("copy of " + original.Path(), Json::object({{"root", dump}}));
  Object* o = Instantiate(copy, parent);
  if (o && !parent) {
    // A copy at the root keeps the original's world pose.
    o->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
    // A root has no parent scale to inherit, so the original's combined scale becomes its local
    // one: 2 under a parent scaled by 3 gives 6.
    o->transform().SetLocalScale(original.transform().lossyScale());
  }
  // Set after the build, so the name during adoption is still the original's. Copying a copy adds
  // the suffix again.
  if (o) o->SetName(original.name() + "(Clone)");
  return o;
}

static SceneLoader& Loader() { return SceneLoader::Of(*World::current()); }

Object* Instantiate(const Template& tmpl, Transform* parent) { return Loader().Instantiate(tmpl, parent); }
Object* Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
  return Loader().Instantiate(tmpl, position, rotation, parent);
}
Object* Instantiate(Object& original, Transform* parent) { return Loader().Instantiate(original, parent); }

// The result is dropped, so a wrong name or index shows only in the log.
void SceneManager::LoadScene(std::string_view name) { Loader().LoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { Loader().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return Loader().LoadSceneAsync(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Loader().LoadSceneAsync(buildIndex);
}
// Asks the world, not the queue, so a requested scene does not show here until Run has opened it.
int SceneManager::activeSceneBuildIndex() { return World::current()->activeScene().buildIndex(); }
std::string SceneManager::activeSceneName() { return World::current()->activeScene().name(); }
int SceneManager::sceneCountInBuildSettings() { return Loader().sceneCount(); }
bool SceneManager::CanOpenScene(int buildIndex) { return Loader().CanOpen(buildIndex); }
int SceneManager::BuildIndexOf(std::string_view name) { return Loader().BuildIndexOf(name); }

AMPERE_SYSTEM(SceneLoader);

}  // namespace ampere
