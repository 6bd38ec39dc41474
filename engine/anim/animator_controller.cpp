/*
 * Turns a controller's JSON text into an AnimatorController and finds its states and parameters by
 * name. LoadAsset reads parameters first, then states with their clips, then the default state,
 * then transitions, because transitions hold indices that FindState and FindParameter resolve
 * against lists already filled. A bad entry throws, and the catch at the end turns that into the
 * error text and a null result, so a caller gets a complete controller or none.
 */
#include "engine/anim/animator_controller.h"

#include "engine/serialize/asset_file.h"
#include "engine/serialize/assets.h"

namespace ampere {

// The first match wins when two states share a name. The result for an unknown name, -1, is also
// the value a transition's `from` uses for any state, so a caller storing it there must tell the
// two apart.
int AnimatorController::FindState(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

// A missing key gives the fallback, but a key holding a number or an unlisted word throws, so a
// misspelt kind does not quietly become Bool.
template <class E, size_t N>
E Named(const Json& j, const char* key, const std::pair<const char*, E> (&names)[N], E fallback,
        const std::string& where) {
  if (!j.contains(key)) return fallback;
  std::string s = j[key].is_string() ? j[key].get<std::string>() : "";
  for (auto& [n, v] : names)
    if (s == n) return v;
  throw FieldError(where + ": unknown " + key + " \"" + s + "\"");
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(const std::filesystem::path& file,
                                                                  const std::string& path,
                                                                  std::string& error) {
  std::string text, why;
  if (!ReadAssetFile(file, text, why)) {
    error = "cannot open animator controller \"" + path + "\": " + why;
    return nullptr;
  }
  JsonRead read = ParseJson(text);
  if (!read.ok() || !read.value.is_object()) {
    error = path + ": not a JSON object" + (read.ok() ? "" : " (" + read.error + ")");
    return nullptr;
  }
  Json j = std::move(read.value);
  static const std::pair<const char*, AnimParamKind> kinds[] = {{"Bool", AnimParamKind::Bool},
                                                                {"Int", AnimParamKind::Int},
                                                                {"Float", AnimParamKind::Float},
                                                                {"Trigger", AnimParamKind::Trigger}};
  static const std::pair<const char*, ConditionMode> modes[] = {
      {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
      {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
      {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
  // The block also catches what the JSON library throws when a value has the wrong type, such as
  // text under "speed".
  try {
    auto c = std::make_shared<AnimatorController>();
    c->name = path;
    size_t i = 0;
    for (const Json& p : j.value("parameters", Json::array())) {
      std::string where = path + ": parameters[" + std::to_string(i++) + "]";
      AnimParam param;
      param.name = p.value("name", "");
      if (param.name.empty()) throw FieldError(where + ": needs a name");
      param.kind = Named(p, "kind", kinds, AnimParamKind::Bool, where);
      // Every kind keeps its default as a float: true becomes 1, false 0, and a number is taken as
      // it is.
      if (p.contains("default"))
        param.defaultValue =
            p["default"].is_boolean() ? (p["default"].get<bool>() ? 1.0f : 0.0f) : p["default"].get<float>();
      c->parameters.push_back(param);
    }
    i = 0;
    for (const Json& s : j.value("states", Json::array())) {
      std::string where = path + ": states[" + std::to_string(i++) + "]";
      AnimState state;
      state.name = s.value("name", "");
      if (state.name.empty()) throw FieldError(where + ": needs a name");
      state.speed = s.value("speed", 1.0f);
      // A state may leave the clip out, but one that names a clip which fails to load fails the
      // whole controller.
      if (s.contains("clip")) {
        std::string clipPath = s["clip"].get<std::string>(), clipError;
        state.clip = Assets::Load<AnimationClip>(clipPath, &clipError);
        if (!state.clip) throw FieldError(where + ": " + clipError);
      }
      c->states.push_back(std::move(state));
    }
    // Must come before the next line, since front() on an empty vector is undefined.
    if (c->states.empty()) throw FieldError(path + ": needs at least one state");
    std::string def = j.value("defaultState", c->states.front().name);
    c->defaultState = c->FindState(def);
    if (c->defaultState < 0) throw FieldError(path + ": no state \"" + def + "\" to start in");
    i = 0;
    for (const Json& t : j.value("transitions", Json::array())) {
      std::string where = path + ": transitions[" + std::to_string(i++) + "]";
      AnimTransition tr;
      std::string from = t.value("from", "Any"), to = t.value("to", "");
      tr.from = from == "Any" ? -1 : c->FindState(from);
      tr.to = c->FindState(to);
      // "Any" and a failed lookup both leave tr.from at -1, so the text itself is compared again.
      // Without that, a misspelt source state would become a transition from any state.
      if ((from != "Any" && tr.from < 0) || tr.to < 0) throw FieldError(where + ": unknown state");
      // The key's presence switches the exit time on, whatever its value: "exitTime": 0 still
      // counts as set.
      if (t.contains("exitTime")) {
        tr.hasExitTime = true;
        tr.exitTime = t["exitTime"].get<float>();
      }
      size_t k = 0;
      for (const Json& cond : t.value("conditions", Json::array())) {
        std::string cw = where + ".conditions[" + std::to_string(k++) + "]";
        AnimCondition ac;
        ac.parameter = c->FindParameter(cond.value("parameter", ""));
        if (ac.parameter < 0)
          throw FieldError(cw + ": unknown parameter \"" + cond.value("parameter", "") + "\"");
        ac.mode = Named(cond, "mode", modes, ConditionMode::If, cw);
        ac.threshold = cond.value("threshold", 0.0f);
        tr.conditions.push_back(ac);
      }
      c->transitions.push_back(std::move(tr));
    }
    return c;
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace ampere
