#pragma once
// A scene: a named set of root objects, loaded from a JSON file of the scene list. A BuiltTree
// is what a loader hands the world: finished objects that no world has woken yet.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace ampere {

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }  // -1 for scenes not in the list
  const std::string& path() const { return path_; }
  const std::vector<Object*>& roots() const { return roots_; }
  bool persistent() const { return persistent_; }
  bool loaded() const { return loaded_; }

 private:
  friend class World;
  friend class Object;
  friend class Transform;
  std::string name_;
  std::string path_;
  int buildIndex_ = -1;
  bool persistent_ = false;
  bool loaded_ = false;
  std::vector<Object*> roots_;
};

// Objects built detached from any world (engine/serialize builds them from files). The world
// adopts a tree whole, so a broken file never leaves half a scene.
struct BuiltTree {
  std::vector<std::unique_ptr<Object>> objects;  // every object, parents before children
  std::vector<Object*> roots;
  std::vector<bool> persistentRoots;  // per root: marked "persistent" in the file; empty: none
  bool persistentRoot(size_t i) const { return i < persistentRoots.size() && persistentRoots[i]; }
  std::string sceneName;
};

}  // namespace ampere
