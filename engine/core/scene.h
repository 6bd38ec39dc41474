#pragma once
// A scene: a named set of root objects, loaded from a JSON file of the scene list.
#include <string>
#include <vector>

namespace ampere {

class Object;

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

}  // namespace ampere
