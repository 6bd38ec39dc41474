/*
 * Turns scene, template and copied-object JSON into trees of detached objects collected in a
 * BuiltTree. The entry functions at the end each make one Builder and run it under BuildGuarded.
 * Build recurses through the nodes, creating objects and components, while references and
 * validations found on the way collect in one shared FieldContext. Resolve handles those once the
 * whole tree exists, and Finish then lists which roots are persistent. A failure anywhere travels
 * as a BuildError to the guard, which empties the output and returns the message.
 */
#include "engine/serialize/scene_builder.h"

#include <set>

#include "engine/core/object.h"
#include "engine/serialize/fields.h"
#include "engine/serialize/template.h"

namespace ampere {

struct SceneBuilderAccess {
  // The two links must be written together, or parent and child disagree about the hierarchy.
  // Children are appended, so siblings keep the order of the file.
  static void SetParentDetached(Object& child, Object& parent) {
    child.transform_.parent_ = &parent.transform_;
    parent.transform_.children_.push_back(&child.transform_);
  }
  static void Attach(Object& o, std::unique_ptr<Component> c, const ComponentType& type) {
    o.Attach(std::move(c), type);  // detached: no world yet, so nothing wakes
  }
  // Writes the flag and nothing else, so no enable or disable handling runs while the tree is
  // detached.
  static void SetEnabledDetached(Component& c, bool enabled) { c.enabled_ = enabled; }
  static void SetActiveDetached(Object& o, bool active) { o.activeSelf_ = active; }
};

namespace {

// Carries a finished message with the file label in it. BuildGuarded catches only this type, so a
// FieldError has to be converted before it leaves the Builder.
struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Stops a template that instances itself from recursing without end. Depth counts templates, not
// objects: a scene starts at 0 and a template built directly at 1, since it is itself the first
// level. An instance node met at depth 16 is refused.
constexpr int kMaxTemplateDepth = 16;
// Objects nested deeper than this (children of children ..., through templates too) are
// refused: far above any authored file, and well within the stack the recursive build needs.
constexpr int kMaxObjectDepth = 256;

// The members of an object node, found in one walk of it: a lookup by name makes a key string
// each time, and spawning a template is mostly reading its nodes.
struct ObjectMembers {
  // Null means the key was absent. The pointers lead into the node itself, so the document must
  // outlive this struct.
  const Json *name = nullptr, *tag = nullptr, *layer = nullptr, *active = nullptr, *position = nullptr,
             *rotation = nullptr, *scale = nullptr, *persistent = nullptr, *components = nullptr,
             *children = nullptr, *templ = nullptr, *overrides = nullptr;
  // Files a member under its key; null for a key no object node has, else the member.
  using Member = const Json* ObjectMembers::*;
  Member Take(std::string_view key, const Json* value) {
    static constexpr std::pair<std::string_view, Member> kKeys[] = {
        {"name", &ObjectMembers::name},
        {"tag", &ObjectMembers::tag},
        {"layer", &ObjectMembers::layer},
        {"active", &ObjectMembers::active},
        {"position", &ObjectMembers::position},
        {"rotation", &ObjectMembers::rotation},
        {"scale", &ObjectMembers::scale},
        {"persistent", &ObjectMembers::persistent},
        {"components", &ObjectMembers::components},
        {"children", &ObjectMembers::children},
        {"template", &ObjectMembers::templ},
        {"overrides", &ObjectMembers::overrides}};
    for (auto& [k, member] : kKeys)
      if (k == key) {
        this->*member = value;
        return member;
      }
    return nullptr;
  }
};

// Serves one build only, since references, validations and persistent marks pile up in it. The
// lookup and the output are held by reference and must outlive it.
class Builder {
 public:
  Builder(std::string label, const ObjectLookup& lookup, BuiltTree& out)
      : label_(std::move(label)), lookup_(lookup), out_(out) {}

  // `parentPath` is the parent's path and `level` its nesting level (roots are 0): paths are
  // built once per object, so a file's build stays linear in its objects.
  Object* Build(const Json& j, Object* parent, Object* scope, int depth, const std::string& where,
                const std::string& parentPath, int level) {
    // `where` locates the node for messages until the object exists and has a name; from then on
    // its path is used.
    if (!j.is_object()) Fail(where, "expected an object, found " + JsonTypeName(j));
    if (level >= kMaxObjectDepth)
      Fail(where, "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    // One walk: the first key this kind of node does not take is the one reported.
    ObjectMembers m;
    const std::string* misplaced[2] = {nullptr, nullptr};  // for a plain object, for an instance
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      auto member = m.Take(key, &*it);
      // Whether the node is an instance is known only after the walk, as "template" may come last,
      // so the first wrong key is kept for both readings. For {"components": [], "template": "a"}
      // the plain reading notes "template" and the instance reading "components"; a template is
      // present, so "components" is the one reported.
      if (!misplaced[0] &&
          (!member || member == &ObjectMembers::overrides || member == &ObjectMembers::templ))
        misplaced[0] = &key;
      if (!misplaced[1] && (!member || member == &ObjectMembers::components)) misplaced[1] = &key;
    }
    if (m.templ) {
      if (misplaced[1]) Fail(where, "field \"" + *misplaced[1] + "\": unknown field of a template instance");
      return BuildInstance(m, parent, scope, depth, where, parentPath, level);
    }
    if (misplaced[0]) Fail(where, "field \"" + *misplaced[0] + "\": unknown field");

    // A string name is taken straight from the node. Any other type goes through Read, which
    // reports the error.
    auto owned =
        std::make_unique<Object>(!m.name               ? std::string("Object")
                                 : m.name->is_string() ? m.name->get_ref<const std::string&>()
                                                       : Read<std::string>(*m.name, "name", "", where));
    Object* o = owned.get();
    // The output owns the object from here on. The raw pointer stays good while the vector grows,
    // because the object itself is on the heap. A parent is filed before its children.
    out_.objects.push_back(std::move(owned));
    if (parent)
      SceneBuilderAccess::SetParentDetached(*o, *parent);
    else
      out_.roots.push_back(o);
    std::string path = PathOf(*o, parent, parentPath);
    ApplyObjectFields(*o, m, path, true);
    ForEachIn(m.components, "components", path,
              [&](const Json& c, size_t i) { BuildComponent(*o, c, scope, path, i); });
    BuildChildren(m.children, *o, scope, depth, path, level);
    return o;
  }

  // Runs only after the whole tree is built, since a reference may name an object that comes later
  // in the file. Validations come last so that they see the references already assigned.
  void Resolve() {
    for (auto& r : ctx_.refs) {
      Object* target = Lookup(r.path, r.scope);
      if (!target) Fail(r.objectPath, "field \"" + r.field + "\": no object at \"" + r.path + "\"");
      // The object was found, but assign refused it, for example because it lacks the component
      // the field wants.
      if (!r.assign(target))
        Fail(r.objectPath, "field \"" + r.field + "\": \"" + r.path + "\" has no " + r.wanted);
    }
    for (auto& v : ctx_.validations) {
      try {
        v();
      } catch (const FieldError& e) {
        throw BuildError(label_ + ": " + e.what());
      }
    }
  }

  // Uses the current label, which is the template's path while BuildInstance is inside a template.
  [[noreturn]] void Fail(const std::string& objectPath, const std::string& message) {
    throw BuildError(label_ + ": object \"" + objectPath + "\": " + message);
  }

 private:
  // Calls `fn` for each element of the list member `key` (null: absent).
  template <class F>
  void ForEachIn(const Json* list, const char* key, const std::string& path, F fn) {
    if (!list) return;
    if (!list->is_array()) Fail(path, std::string("field \"") + key + "\": expected a list");
    for (size_t i = 0; i < list->size(); ++i) fn((*list)[i], i);
  }

  // Scope and template depth pass down unchanged; only the nesting level grows by one for each
  // generation.
  void BuildChildren(const Json* children, Object& parent, Object* scope, int depth, const std::string& path,
                     int level) {
    ForEachIn(children, "children", path, [&](const Json& c, size_t i) {
      Build(c, &parent, scope, depth, path + "/children[" + std::to_string(i) + "]", path, level + 1);
    });
  }

  // A root's path is its bare name with no leading slash, so a child reads "Root/Child".
  static std::string PathOf(const Object& o, const Object* parent, const std::string& parentPath) {
    return parent ? parentPath + "/" + o.name() : o.name();
  }

  template <class T>
  T ReadOr(const Json& j, const char* key, T fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    return Read<T>(*it, key, std::move(fallback), where);
  }
  template <class T>
  T Read(const Json& value, const char* key, T fallback, const std::string& where) {
    // `fallback` is also the output the codec writes to. A FieldError does not know its object, so
    // Fail adds the label and location.
    try {
      Codec<T>::Read(value, fallback, ctx_, key);
    } catch (const FieldError& e) {
      Fail(where, e.what());
    }
    return fallback;
  }

  // The object fields of a node, in this order. `nameRead`: the object was made with the name
  // this node gives.
  void ApplyObjectFields(Object& o, const ObjectMembers& m, const std::string& path, bool nameRead = false) {
    // For an instance this runs a second time, on top of what the template set, so an absent
    // member must leave the object's value alone.
    if (m.name && !nameRead) o.SetName(Read<std::string>(*m.name, "name", o.name(), path));
    if (m.tag) o.SetTag(Read<std::string>(*m.tag, "tag", o.tag(), path));
    if (m.layer) {
      int n = Read<int>(*m.layer, "layer", 0, path);
      if (n < 0 || n > 31) Fail(path, "field \"layer\": expected 0 to 31");
      o.SetLayer(n);
    }
    if (m.active) SceneBuilderAccess::SetActiveDetached(o, Read<bool>(*m.active, "active", true, path));
    Transform& t = o.transform();
    if (m.position) t.SetLocalPosition(Read<Vec3>(*m.position, "position", {}, path));
    if (m.rotation) t.SetLocalRotation(Read<Quat>(*m.rotation, "rotation", Quat{1, 0, 0, 0}, path));
    if (m.scale) t.SetLocalScale(Read<Vec3>(*m.scale, "scale", {1, 1, 1}, path));
    if (m.persistent) {
      // A false is recorded too, which lets an instance node undo a true from its template's root.
      // A template whose root is persistent fails when instanced under a parent, because the root
      // is already linked to that parent here.
      bool p = Read<bool>(*m.persistent, "persistent", false, path);
      if (p && o.transform().parent())
        Fail(path, "field \"persistent\": only root objects can be persistent");
      persistent_[&o] = p;
    }
  }

  void BuildComponent(Object& o, const Json& j, Object* scope, const std::string& path, size_t index) {
    std::string where = "components[" + std::to_string(index) + "]";
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      Fail(path, "field \"" + where + "\": a component needs a \"type\"");
    std::string typeName = j["type"].get<std::string>();
    const ComponentType* type = ComponentTypes::Find(typeName);
    if (!type || !type->create)
      Fail(path, "field \"" + where + "\": unknown component type \"" + typeName + "\"");
    auto c = type->create();
    // Taken before the move, which leaves `c` empty. The object then owns the component, so the
    // pointer stays valid.
    Component* comp = c.get();
    SceneBuilderAccess::Attach(o, std::move(c), *type);
    // "type" was used above to choose the class and is no field of the component, so it must not
    // count as unknown.
    static const std::set<std::string> kType = {"type"};
    ReadComponentFields(*comp, j, scope, path, kType);
  }

  void ReadComponentFields(Component& c, const Json& j, Object* scope, const std::string& path,
                           const std::set<std::string>& ignore) {
    // Has to be set before Visit: the references read there are resolved much later, when their
    // object path and scope can no longer be worked out from the call.
    ctx_.objectPath = path;
    ctx_.file = label_;
    ctx_.readScope = scope;
    try {
      // "enabled" is handled here for every component rather than by its Visit, which is why it is
      // also erased from the unclaimed names below.
      if (auto it = j.find("enabled"); it != j.end()) {
        bool enabled = true;
        Codec<bool>::Read(*it, enabled, ctx_, "enabled");
        SceneBuilderAccess::SetEnabledDetached(c, enabled);
      }
      // Reading never writes to the node (only Write mode's fields do), so the document is read
      // in place rather than copied for every component.
      Fields f(Fields::Mode::Read, const_cast<Json&>(j), ctx_);
      c.Visit(f);
      auto extra = f.Unclaimed(ignore);
      std::erase(extra, "enabled");
      // Thrown inside the try block so that the handler adds the component type and object path.
      // Only the first unknown field is named.
      if (!extra.empty()) ThrowFieldError(extra.front(), "unknown field of " + c.typeName());
    } catch (const FieldError& e) {
      Fail(path, c.typeName() + ": " + e.what());
    }
  }

  // `m`: the members of an instance node, already checked to be those an instance takes.
  Object* BuildInstance(const ObjectMembers& m, Object* parent, Object* scope, int depth,
                        const std::string& where, const std::string& parentPath, int level) {
    if (!m.templ->is_string()) Fail(where, "field \"template\": expected a template path");
    if (depth >= kMaxTemplateDepth)
      Fail(where, "templates nested too deeply (a template that contains itself?)");
    std::string error;
    auto tmpl = Assets::Load<Template>(m.templ->get<std::string>(), &error);
    if (!tmpl) Fail(where, "field \"template\": " + error);

    // Errors inside the template should name the template's file, so the label is swapped for the
    // length of its build.
    std::string outerLabel = label_;
    label_ = tmpl->path();
    // References before this mark belong to the enclosing file and must keep their scope.
    size_t mark = ctx_.refs.size();
    // The scope is null because the template's root does not exist yet; RebaseScope fills it in
    // afterwards. The level is not raised, since the template's root stands in the place of the
    // instance node.
    Object* root = Build(tmpl->root()["root"], parent, nullptr, depth + 1, "root", parentPath, level);
    RebaseScope(root, mark);
    label_ = outerLabel;

    std::string path = PathOf(*root, parent, parentPath);
    ApplyObjectFields(*root, m, path);
    // The instance may have renamed the root, so the path is worked out again before it is used in
    // messages and child paths.
    path = PathOf(*root, parent, parentPath);
    // Overrides run before the extra children are added, so an override path can reach only
    // objects that came from the template.
    ForEachIn(m.overrides, "overrides", path,
              [&](const Json& o, size_t i) { ApplyOverride(*root, o, scope, path, i); });
    // These children are written in the enclosing file, so they get its scope and depth, not the
    // template's.
    BuildChildren(m.children, *root, scope, depth, path, level);
    return root;
  }

  void ApplyOverride(Object& root, const Json& j, Object* scope, const std::string& path, size_t index) {
    std::string where = "overrides[" + std::to_string(index) + "]";
    if (!j.is_object() || !j.contains("path") || !j["path"].is_string())
      Fail(path, "field \"" + where + "\": an override needs a \"path\" inside the template");
    std::string sub = j["path"].get<std::string>();
    Transform* t = root.transform().Find(sub);
    if (!t) Fail(path, "field \"" + where + ".path\": no object \"" + sub + "\" in the template");
    Object& target = t->object();
    // An override has two forms: with "component" it sets fields of one component, without it the
    // members are object fields such as "name" or "position".
    if (j.contains("component")) {
      if (!j["component"].is_string()) Fail(path, "field \"" + where + ".component\": expected a type name");
      std::string typeName = j["component"].get<std::string>();
      Component* found = nullptr;
      // With several components of the same type on the object, the first one is changed.
      for (auto& c : target.components())
        if (c->typeName() == typeName) {
          found = c.get();
          break;
        }
      if (!found)
        Fail(target.Path(), "field \"" + where + ".component\": no " + typeName + " on this object");
      // Override references keep the enclosing file's scope.
      Json fields = j.value("fields", Json::object());
      static const std::set<std::string> kNone;
      ReadComponentFields(*found, fields, scope, target.Path(), kNone);
      return;
    }
    // Narrower than an object node: "persistent", "components", "children" and "template" are
    // refused here.
    static const std::set<std::string> keys = {"name",     "tag",      "layer", "active",
                                               "position", "rotation", "scale"};
    ObjectMembers props;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "path") continue;
      if (!keys.count(it.key()))
        Fail(target.Path(), "field \"" + where + "." + it.key() + "\": unknown field");
      props.Take(it.key(), &*it);
    }
    // The path is taken before the fields apply, so messages show the object's name from before a
    // rename.
    ApplyObjectFields(target, props, target.Path());
  }

  // "/A/B" is absolute; "B" and "./B" start at the scope, and "" or "." is the scope itself. A
  // relative path that fails inside its scope is not tried anywhere else. With no scope, as for
  // objects written directly in a scene file, a relative path is searched from the roots.
  Object* Lookup(const std::string& pathIn, Object* scope) {
    std::string_view path = pathIn;
    bool absolute = !path.empty() && path.front() == '/';
    if (absolute) path.remove_prefix(1);
    if (!absolute && path.rfind("./", 0) == 0) path.remove_prefix(2);
    if (!absolute && scope) {
      if (path.empty() || path == ".") return scope;
      Transform* t = scope->transform().Find(path);
      return t ? &t->object() : nullptr;
    }
    // "A/B/C" splits into "A" and "B/C"; a lone "A" leaves the rest empty. If several roots share
    // the name, the search goes on until one of them contains the rest.
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    for (Object* o : out_.roots)
      if (o->name() == first)
        if (Transform* t = o->transform().Find(rest)) return &t->object();
    // Receives the path without its leading slash.
    return lookup_ ? lookup_(path) : nullptr;
  }

 public:
  // References read inside a template (since `mark`) resolve from that template's root.
  void RebaseScope(Object* root, size_t mark) {
    // Only null scopes are filled. References of a template nested inside this one already got
    // their own root when that inner instance finished, and must keep it.
    for (size_t i = mark; i < ctx_.refs.size(); ++i)
      if (!ctx_.refs[i].scope) ctx_.refs[i].scope = root;
  }
  // Has an entry for each object whose JSON gives "persistent", even when it is false.
  std::map<Object*, bool> persistent_;
  std::string label_;

 private:
  const ObjectLookup& lookup_;
  BuiltTree& out_;
  FieldContext ctx_;
};

// The builder filed the roots (objects built without a parent) in order as it went.
bool Finish(Builder& b, BuiltTree& out) {
  if (b.persistent_.empty()) return true;  // none persistent: the list stays empty
  // Runs parallel to `roots`: the list is either empty or has one entry for each root, in the same
  // order.
  out.persistentRoots.reserve(out.roots.size());
  for (Object* r : out.roots) {
    auto it = b.persistent_.find(r);
    out.persistentRoots.push_back(it != b.persistent_.end() && it->second);
  }
  return true;
}

// Builds with `build`, resolves references, and on any error leaves `out` empty.
template <class F>
bool BuildGuarded(Builder& b, BuiltTree& out, std::string& error, F build) {
  try {
    build();
    b.Resolve();
  } catch (const BuildError& e) {
    error = e.what();
    // Destroys whatever was built so far and also clears a scene name that was already read.
    out = BuiltTree{};
    return false;
  }
  return Finish(b, out);
}

}  // namespace

bool BuildScene(const Json& doc, const std::string& label, const ObjectLookup& lookup, BuiltTree& out,
                std::string& error) {
  Builder b(label, lookup, out);
  return BuildGuarded(b, out, error, [&] {
    // These checks sit inside the guarded call so that their errors reach the caller in the same
    // way as those of the objects.
    if (!doc.is_object()) throw BuildError(label + ": a scene file is an object with \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "name" && it.key() != "objects")
        throw BuildError(label + ": field \"" + it.key() + "\": unknown field");
    if (doc.contains("name")) {
      if (!doc["name"].is_string()) throw BuildError(label + ": field \"name\": expected a string");
      out.sceneName = doc["name"].get<std::string>();
    }
    auto it = doc.find("objects");
    if (it == doc.end() || !it->is_array())
      throw BuildError(label + ": field \"objects\": expected a list of objects");
    for (size_t i = 0; i < it->size(); ++i)
      b.Build((*it)[i], nullptr, nullptr, 0, "objects[" + std::to_string(i) + "]", {}, 0);
  });
}

bool BuildTemplate(const Template& tmpl, const ObjectLookup& lookup, BuiltTree& out, std::string& error) {
  Builder b(tmpl.path(), lookup, out);
  return BuildGuarded(b, out, error, [&] {
    // Built from the loaded document: it may not be a file on disk (a copy of a live object).
    Object* root = b.Build(tmpl.root()["root"], nullptr, nullptr, 1, "root", {}, 0);
    // Mark 0 takes in every reference, since this template is the outermost file.
    b.RebaseScope(root, 0);
  });
}

// Wraps the object as the "root" of a temporary template, so copies are read under the same rules
// as template files.
bool BuildObjectTree(const Json& object, const std::string& label, const ObjectLookup& lookup, BuiltTree& out,
                     std::string& error) {
  return BuildTemplate(Template(label, Json::object({{"root", object}})), lookup, out, error);
}

}  // namespace ampere
