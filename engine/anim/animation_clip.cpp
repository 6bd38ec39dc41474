/*
 * Turns a clip's JSON into curves and events and poses an object tree from them at a given time.
 * LoadAsset reads the file and hands its JSON to Parse, which builds the clip or gives back null
 * with an error text. Parse sorts the keys by time, the order Sample relies on when Apply asks it
 * for each curve's value. Events are stored here but not fired by Apply.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/serialize/asset_file.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace ampere {

// Times outside the keys hold the first or last value. With value 1 at time 0 and 1.3 at 0.5, t =
// 0.25 gives u = 0.5 and so 1.15.
Vec4 AnimCurve::Sample(float t) const {
  if (keys.empty()) return Vec4(0);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The returns above leave t strictly between the first and last key times, so both `it` and the
  // key before it exist. Among keys sharing a time, the last one becomes `a`.
  auto it =
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
  const AnimKey& b = *it;
  const AnimKey& a = *(it - 1);
  if (property == AnimProperty::Active) return a.value;  // held until the next key
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1;
  return a.value + (b.value - a.value) * u;
}

// Curves are applied in list order, so the later of two driving the same property wins. A path
// that finds no object is skipped silently.
void AnimationClip::Apply(Object& root, float time) const {
  for (const AnimCurve& c : curves) {
    Transform* t = c.path.empty() ? &root.transform() : root.transform().Find(c.path);
    if (!t) continue;
    Vec4 v = c.Sample(time);
    Object& o = t->object();
    switch (c.property) {
      case AnimProperty::Position: t->SetLocalPosition(Vec3(v)); break;
      case AnimProperty::Rotation: t->SetLocalEulerAngles(Vec3(v)); break;
      case AnimProperty::Scale: t->SetLocalScale(Vec3(v)); break;
      case AnimProperty::Active:
        if (o.activeSelf() != (v.x >= 0.5f)) o.SetActive(v.x >= 0.5f);
        break;
      case AnimProperty::Color: {
        Color col{v.x, v.y, v.z, v.w};
        if (auto* g = o.GetComponent<Graphic>())
          g->color = col;
        else if (auto* r = o.GetComponent<Renderer>())
          r->material().color = col;
        break;
      }
      case AnimProperty::Fill:
        if (auto* img = o.GetComponent<Image>()) img->SetFillAmount(v.x);
        break;
    }
  }
}

namespace {

AnimProperty PropertyNamed(const std::string& name, const std::string& where) {
  static const std::pair<const char*, AnimProperty> names[] = {
      {"position", AnimProperty::Position}, {"rotation", AnimProperty::Rotation},
      {"scale", AnimProperty::Scale},       {"active", AnimProperty::Active},
      {"color", AnimProperty::Color},       {"fill", AnimProperty::Fill}};
  for (auto& [n, p] : names)
    if (name == n) return p;
  throw FieldError(where + ": unknown property \"" + name +
                   "\" (expected position, rotation, scale, active, color or fill)");
}

// A bare number or boolean sets x and leaves y and z at 0, so a scale key of 2 means (2, 0, 0). A
// short list fills from x in the same way.
Vec4 KeyValue(const Json& v, AnimProperty p, const std::string& where) {
  Vec4 out(0, 0, 0, 1);
  if (v.is_number()) return Vec4(v.get<float>(), 0, 0, 1);
  if (v.is_boolean()) return Vec4(v.get<bool>() ? 1.0f : 0.0f, 0, 0, 1);
  if (p == AnimProperty::Color) {
    Color c;
    FieldContext ctx;
    Codec<Color>::Read(v, c, ctx, where);
    return {c.r, c.g, c.b, c.a};
  }
  if (!v.is_array() || v.size() < 1 || v.size() > 4)
    throw FieldError(where + ": expected a number or a list of numbers");
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) throw FieldError(where + ": expected numbers");
    out[static_cast<int>(i)] = v[i].get<float>();
  }
  return out;
}

}  // namespace

// Bad fields throw, as the JSON library does on a wrong type, and the catch below turns that into
// `error` and null, so a half-built clip never gets out. Unknown fields are refused at the top
// level but ignored inside curves and events.
std::shared_ptr<AnimationClip> AnimationClip::Parse(const Json& j, const std::string& label,
                                                    std::string& error) {
  try {
    if (!j.is_object()) throw FieldError(label + ": expected an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = label;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "length" && it.key() != "loop" && it.key() != "curves" && it.key() != "events")
        throw FieldError(label + ": unknown field \"" + it.key() + "\"");
    clip->length = j.value("length", 1.0f);
    clip->loop = j.value("loop", true);
    if (j.contains("curves")) {
      size_t ci = 0;
      for (const Json& c : j["curves"]) {
        std::string where = label + ": curves[" + std::to_string(ci++) + "]";
        AnimCurve curve;
        curve.path = c.value("path", "");
        curve.property = PropertyNamed(c.value("property", ""), where);
        if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
          throw FieldError(where + ": needs keys");
        for (const Json& k : c["keys"]) {
          if (!k.contains("t") || !k["t"].is_number() || !k.contains("v"))
            throw FieldError(where + ": a key needs \"t\" and \"v\"");
          curve.keys.push_back({k["t"].get<float>(), KeyValue(k["v"], curve.property, where)});
        }
        // Stable, so keys at the same time keep their file order and can make a jump: with 1 and
        // then 2 both at a middle time, the value runs up to 1 and continues from 2.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
        clip->curves.push_back(std::move(curve));
      }
    }
    if (j.contains("events")) {
      size_t ei = 0;
      for (const Json& e : j["events"]) {
        std::string where = label + ": events[" + std::to_string(ei++) + "]";
        if (!e.contains("operation") || !e["operation"].is_string())
          throw FieldError(where + ": needs an operation name");
        AnimEvent ev;
        ev.time = e.value("time", 0.0f);
        ev.operation = e["operation"].get<std::string>();
        if (e.contains("arg")) {
          const Json& a = e["arg"];
          // Integers are tested before numbers in general because is_number() accepts both: 2 is
          // passed as an int, 2.5 as a float. Null, a list or an object leaves the default arg.
          if (a.is_boolean())
            ev.arg = a.get<bool>();
          else if (a.is_number_integer())
            ev.arg = a.get<int>();
          else if (a.is_number())
            ev.arg = a.get<float>();
          else if (a.is_string())
            ev.arg = a.get<std::string>();
        }
        clip->events.push_back(std::move(ev));
      }
      std::stable_sort(clip->events.begin(), clip->events.end(),
                       [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // Animator divides by the length and steps through loops by it, so it must stay above zero.
    // The negated test refuses NaN as well.
    if (!(clip->length >= 0.001f)) throw FieldError(label + ": length must be at least 0.001 seconds");
    return clip;
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

// Errors name the asset path rather than the file on disk, and Parse takes the same path as the
// clip's name.
std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::filesystem::path& file,
                                                        const std::string& path, std::string& error) {
  std::string text, why;
  if (!ReadAssetFile(file, text, why)) {
    error = "cannot open animation clip \"" + path + "\": " + why;
    return nullptr;
  }
  JsonRead read = ParseJson(text);
  if (!read.ok()) {
    error = path + ": not valid JSON (" + read.error + ")";
    return nullptr;
  }
  Json j = std::move(read.value);
  return Parse(j, path, error);
}

}  // namespace ampere
