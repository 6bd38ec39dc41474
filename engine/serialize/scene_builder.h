#pragma once
// Builds object trees from scene and template JSON without waking them: the world adopts a
// tree only when every object, field and reference of it was read without error, so a broken
// file never leaves a half-loaded scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/serialize/json.h"

namespace ampere {

class Object;
class World;
class Template;

struct BuiltTree {
  std::vector<std::unique_ptr<Object>> objects;  // every object, parents before children
  std::vector<Object*> roots;
  std::vector<bool> persistentRoots;  // per root: marked "persistent" in the file
  std::string sceneName;
};

// `label` names the file in messages. `world` resolves absolute references of templates
// instantiated at run time (null while building a scene: those resolve within the scene).
bool BuildScene(const Json& doc, const std::string& label, World* world, BuiltTree& out, std::string& error);
bool BuildTemplate(const Template& tmpl, World* world, BuiltTree& out, std::string& error);
// Builds one object tree from a JSON object (a dump of a live object, for copies).
bool BuildObjectTree(const Json& object, const std::string& label, World* world, BuiltTree& out, std::string& error);

}  // namespace ampere
