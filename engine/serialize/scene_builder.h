#pragma once
// Builds object trees from scene and template JSON without waking them: the world adopts a
// tree only when every object, field and reference of it was read without error, so a broken
// file never leaves a half-loaded scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/serialize/json.h"

namespace ampere {

class Object;
class Template;

// Finds an object outside the file by its absolute path ("Root/Child"); may be empty.
using ObjectLookup = std::function<Object*(std::string_view path)>;

// `label` names the file in messages. `lookup` resolves absolute references of templates
// instantiated at run time (empty while building a scene: those resolve within the scene).
bool BuildScene(const Json& doc, const std::string& label, const ObjectLookup& lookup, BuiltTree& out,
                std::string& error);
bool BuildTemplate(const Template& tmpl, const ObjectLookup& lookup, BuiltTree& out, std::string& error);
// Builds one object tree from a JSON object (a dump of a live object, for copies).
bool BuildObjectTree(const Json& object, const std::string& label, const ObjectLookup& lookup, BuiltTree& out,
                     std::string& error);

}  // namespace ampere
