/*
 * Watches the open scene's file and the JSON files it names, and reopens the scene when their text
 * changes. Poll compares times and sizes and, when those moved or a full read is due, calls
 * CheckNow, which rereads the files and compares them with files_. A change is first built as a
 * trial tree, then opened for real with the cameras put back; on failure the earlier templates
 * return to the cache and an error panel appears. scenePath_, files_ and stamps_ describe the last
 * read, so they must be updated together.
 */
#include "engine/app/scene_watch.h"

#include <deque>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/serialize/asset_file.h"
#include "engine/serialize/scene_builder.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/template.h"
#include "engine/ui/text.h"

namespace ampere {
namespace {

// A scene reaches few templates; a bound keeps a file that names thousands from stalling a frame.
constexpr size_t kMaxWatchedFiles = 256;

// The error panel: over everything, across the top of the screen, kept over scene loads.
const char kErrorPanel[] = R"({"root": {"name": "WatchError", "components": [
  {"type": "Canvas", "sortingOrder": 32000}, {"type": "RectTransform"}], "children": [
  {"name": "Panel", "components": [
    {"type": "RectTransform", "anchoredPosition": [0, 700], "sizeDelta": [1040, 420]},
    {"type": "Image", "color": "#0B1020E6", "raycastTarget": false}]},
  {"name": "Message", "components": [
    {"type": "RectTransform", "anchoredPosition": [0, 700], "sizeDelta": [980, 380]},
    {"type": "Text", "fontSize": 34, "color": "#FFFFFF", "alignment": "UpperLeft", "raycastTarget": false}]}
]}})";

// Every string of a JSON document that names a .json file: templates, by "template" or by a field.
void JsonFilesNamed(const Json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // More than five characters, so a bare ".json" with no name before it is not taken.
    if (s.size() > 5 && s.ends_with(".json")) out.push_back(s);
  } else if (j.is_object() || j.is_array()) {
    // Iterating an object visits its values, so a key that ends in .json is not collected.
    for (const Json& child : j) JsonFilesNamed(child, out);
  }
}

// The view a reopening would reset. Both lens values are saved, whichever projection the camera
// uses.
struct CameraPlace {
  Vec3 position;
  Quat rotation;
  float fieldOfView, orthographicSize;
};

}  // namespace

// Walks breadth first from the scene file; the result map doubles as the visited set, so templates
// that name each other do not loop.
std::map<std::string, std::string> SceneWatch::ReadFiles(const std::string& scenePath) const {
  std::map<std::string, std::string> files;
  std::deque<std::string> next{scenePath};
  while (!next.empty() && files.size() < kMaxWatchedFiles) {
    std::string path = next.front();
    next.pop_front();
    // Two files can queue the same template before it is read.
    if (files.contains(path)) continue;
    std::string text, why;
    if (!ReadAssetFile(world_.assetDir(), world_.assetDir() / path, text, why)) {
      // The reason stands in for the contents, so a file that vanishes or comes back compares as a
      // change.
      files[path] = "\n(unreadable: " + why + ")";
      continue;
    }
    Json doc = Json::parse(text, nullptr, false);
    files[path] = std::move(text);
    // A broken document keeps its text in the map but names no further files until it parses
    // again.
    if (doc.is_discarded()) continue;
    std::vector<std::string> named;
    JsonFilesNamed(doc, named);
    for (auto& n : named) {
      std::string ignored;
      // A string that names no existing file is skipped. If the file is created later, the stamps
      // cannot show it, but the next full read does.
      if (!files.contains(n) && Assets::Contained(n, ignored) &&
          std::filesystem::is_regular_file(world_.assetDir() / n))
        next.push_back(n);
    }
  }
  return files;
}

std::map<std::string, SceneWatch::Stamp> SceneWatch::StampsOf(
    const std::map<std::string, std::string>& files) const {
  std::map<std::string, Stamp> out;
  for (auto& [path, text] : files) {
    std::error_code ec, sizeError;
    auto file = world_.assetDir() / path;
    auto time = std::filesystem::last_write_time(file, ec);
    auto size = std::filesystem::file_size(file, sizeError);
    // A failed query gives a fixed value, so a deleted file differs from its old stamp once and
    // then stays equal.
    out[path] = {ec ? std::filesystem::file_time_type::min() : time, sizeError ? 0 : size};
  }
  return out;
}

void SceneWatch::Poll(double dt) {
  sinceCheck_ += dt;
  sinceRead_ += dt;
  if (sinceCheck_ < kPollSeconds) return;
  // Set to zero rather than reduced by the interval: a frame of 1 s causes one check, not four.
  sinceCheck_ = 0;
  // The big templates (the shops) are read and parsed only when a file's time or size moved.
  if (sinceRead_ < kReadSeconds && world_.activeScene().path() == scenePath_ && StampsOf(files_) == stamps_)
    return;
  sinceRead_ = 0;
  CheckNow();
}

bool SceneWatch::CheckNow() {
  Scene& scene = world_.activeScene();
  // A copy, because it is still used after the scene has been reopened.
  const std::string path = scene.path();
  if (path.empty()) return false;
  if (path != scenePath_) {
    // The game opened another scene: watch its files from here on.
    scenePath_ = path;
    files_ = ReadFiles(path);
    stamps_ = StampsOf(files_);
    if (!error_.empty()) ShowError("");
    return false;
  }
  std::map<std::string, std::string> now = ReadFiles(path);
  // Stamped even when the text is the same, or a file that was merely touched would be reread at
  // every check.
  stamps_ = StampsOf(now);
  if (now == files_) return false;

  // The templates that changed are read again; the old ones come back if the edit is broken.
  std::vector<std::pair<std::string, std::shared_ptr<Template>>> forgotten;
  // Must run before files_ is replaced, since it compares against the old text, and before the
  // trial build, which should see the new templates. A file seen for the first time counts as
  // changed.
  for (auto& [file, text] : now)
    if (file != path && (!files_.contains(file) || files_[file] != text))
      forgotten.emplace_back(file, Assets::Forget<Template>(file));
  // Accepted even if the edit turns out broken, so the same bad text is not tried again at every
  // read.
  files_ = std::move(now);

  std::string error;
  JsonRead read = ParseJson(files_[path]);
  // Built aside first, so an edit that does not build is found while the open scene is still
  // untouched.
  BuiltTree trial;
  bool ok = read.ok();
  if (!ok) error = path + ": not valid JSON (" + read.error + ")";
  if (ok) ok = BuildScene(read.value, path, nullptr, trial, error);
  trial = {};
  if (ok) {
    std::map<std::string, CameraPlace> cameras;
    for (Camera* c : world_.FindObjectsOfType<Camera>(true)) {
      Transform& t = c->object().transform();
      // Keyed by object path, because the reopening replaces the objects and their pointers.
      cameras[c->object().Path()] = {t.localPosition(), t.localRotation(), c->fieldOfView,
                                     c->orthographicSize};
    }
    ok = SceneLoader::Of(world_).OpenSceneNow(world_.assetDir() / path, scene.buildIndex(), &error);
    if (ok) {
      for (auto& [at, place] : cameras) {
        Object* o = world_.Find(at);
        Camera* c = o ? o->GetComponent<Camera>() : nullptr;
        // A camera the edit removed or renamed is skipped, and a new one keeps the place its file
        // gives.
        if (!c) continue;
        o->transform().SetLocalPosition(place.position);
        o->transform().SetLocalRotation(place.rotation);
        c->fieldOfView = place.fieldOfView;
        c->orthographicSize = place.orthographicSize;
      }
    }
  }
  if (!ok) {
    for (auto& [file, old] : forgotten) Assets::Keep(file, old);
    Log::Error("--watch: " + error + " (the last good scene stays open)");
    ShowError(error);
    return false;
  }
  Log::Info("--watch: reopened " + path);
  scenePath_ = world_.activeScene().path();
  ShowError("");
  return true;
}

void SceneWatch::ShowError(const std::string& message) {
  error_ = message;
  Object* panel = nullptr;
  // Looked up by name each time, so no pointer to the panel has to be kept valid between calls.
  for (Object* root : world_.persistentScene().roots())
    if (root->name() == kErrorObject) panel = root;
  if (message.empty()) {
    if (panel) world_.Destroy(panel);
    return;
  }
  if (!panel) {
    Template tmpl("(--watch error panel)", Json::parse(kErrorPanel));
    panel = SceneLoader::Of(world_).Instantiate(tmpl);
    if (!panel) return;
    world_.DontDestroyOnLoad(panel);
  }
  if (Object* m = world_.Find(std::string(kErrorObject) + "/Message"))
    if (Text* t = m->GetComponent<Text>()) t->text = "Not reloaded: " + message;
}

}  // namespace ampere
