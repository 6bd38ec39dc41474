/*
 * Lays out the interface, flattens it into a draw list and routes the pointer through that same
 * list. CollectUi walks each root canvas in drawing order, and RaycastAll reads the result
 * backwards, so what is drawn on top is hit first. Run keeps a press alive between frames in
 * pressed_, clickTarget_ and dragTarget_: they are set on the down, used while held and cleared on
 * the up. Click feeds synthetic pointer events into the input queue, so scripted presses take the
 * same route as real ones. Rectangles must be laid out before they are tested, which is why Click
 * and Run call LayoutUi first.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/app/script.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace ampere {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
  // Rectangles that don't overlap would give a negative size. Spans 0 to 10 and 20 to 30 give lo
  // 20 and hi 10; raising hi to 20 leaves an empty width.
  hi = glm::max(hi, lo);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Depth-first walk that emits an object's components before its children, so children draw over
// their parent. Clip, alpha, blocks and motion are passed by value: what an object changes reaches
// its own items and its descendants but not its siblings.
void Collect(Object& o, Canvas* canvas, bool clipped, Rect clip, float alpha, bool blocks, UiMotion motion,
             double now, std::vector<UiDrawItem>& out) {
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (auto* m = dynamic_cast<UiMotionSource*>(c.get()); m && c->isActiveAndEnabled()) {
      UiMotion own;
      // Composed with the inherited motion, so an element inside a moving parent keeps both.
      if (m->Motion(now, own)) motion = own.Then(motion);
    }
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
    if (g->isActiveAndEnabled()) {
      alpha *= math::Clamp01(g->alpha);
      blocks = blocks && g->blocksRaycasts;
    }
  if (o.GetComponent<RectMask2D>() && o.GetComponent<RectMask2D>()->enabled())
    if (auto* rt = o.GetComponent<RectTransform>()) {
      Rect r = rt->worldRect();
      // Nested masks narrow the clip to their common area. The first mask replaces the empty
      // default instead, since intersecting with that would hide everything.
      clip = clipped ? Intersect(clip, r) : r;
      clipped = true;
    }
  for (auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (dynamic_cast<Graphic*>(c.get()) || dynamic_cast<ParticleSystem*>(c.get()))
      out.push_back({c.get(), canvas, clipped, clip, alpha, blocks, motion});
  }
  for (Transform* child : o.transform().children())
    Collect(child->object(), canvas, clipped, clip, alpha, blocks, motion, now, out);
}

std::vector<Canvas*> RootCanvases(World& world) { return Canvas::RootsOf(world); }

// Hidden screens (shops, chest, popups) are most of a level's interface: they are laid out when
// shown, by the next pass or by any call that reads their place.
void LayoutTree(Object& o) {
  // Parents are synced before their children, whose rectangles depend on them; an inactive object
  // ends the descent for its whole branch.
  if (!o.activeSelf()) return;
  if (auto* rt = o.GetComponent<RectTransform>()) rt->SyncAfterParents();
  for (Transform* child : o.transform().children()) LayoutTree(child->object());
}

}  // namespace

void LayoutUi(World& world) {
  for (Canvas* c : RootCanvases(world)) {
    c->Apply();
    LayoutTree(c->object());
  }
}

std::vector<UiDrawItem> CollectUi(World& world) {
  std::vector<UiDrawItem> out;
  for (Canvas* c : RootCanvases(world))
    Collect(c->object(), c, false, {}, 1, true, {}, world.unscaledTime(), out);
  // Particles simulated in interface coordinates but placed outside any canvas: on top.
  auto* systems = world.GetSystem<ParticleSystems>();
  if (systems)
    for (ParticleSystem* ps : systems->live())
      if (ps->simulationSpace == SimulationSpace::UI && !ps->object().GetComponentInParent<Canvas>())
        out.push_back({ps, nullptr, false, {}, 1, true});
  return out;
}

Vec2 UiScreenCenter(Object& element) {
  if (auto* rt = element.GetComponent<RectTransform>()) return rt->worldRect().center();
  if (auto* g = element.GetComponent<Graphic>()) {
    Vec3 c[4];
    g->GetWorldCorners(c);
    return Vec2((c[0] + c[2]) * 0.5f);
  }
  return Vec2(element.transform().position());
}

EventSystem* EventSystem::current() {
  World* w = World::current();
  return w ? w->GetSystem<EventSystem>() : nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screen) const {
  std::vector<Graphic*> hits;
  auto items = CollectUi(world_);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    auto* g = dynamic_cast<Graphic*>(it->component);
    if (!g || !g->raycastTarget || !it->blocksRaycasts) continue;
    if (it->clipped && !it->clip.Contains(screen)) continue;
    Vec2 minSize{0, 0};
    // Only controls get the enlarged touch area; plain graphics are tested at their own size. The
    // minimum is in canvas units, so at a scale factor of 0.5 the 126 units become 63 pixels.
    if (it->canvas && g->object().GetComponent<Selectable>()) {
      float side = kMinTouchTarget * it->canvas->rootCanvas()->scaleFactor();
      minSize = {side, side};
    }
    if (g->ContainsScreenPoint(screen, minSize)) hits.push_back(g);
  }
  return hits;
}

Graphic* EventSystem::Raycast(Vec2 screen) const {
  auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject() const {
  return Raycast(Vec2(Input::Of(const_cast<World&>(world_)).mousePosition())) != nullptr;
}

bool EventSystem::IsPointerOverControl() const {
  Input& in = Input::Of(const_cast<World&>(world_));
  Graphic* hit = Raycast(Vec2(in.mousePosition()));
  if (!hit) return false;
  if (FindHandler<IPointerClickHandler>(&hit->object())) return true;
  // Inside a layer that covers the screen (a popup over its shade).
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    auto* rt = t->object().GetComponent<RectTransform>();
    if (!rt || !t->object().GetComponent<Graphic>()) continue;
    Rect r = rt->screenRect();
    // The 5% slack accepts layers slightly short of the edges: on a 1080 x 1920 screen, 1026 x
    // 1824 is enough.
    if (r.width >= in.screenWidth() * 0.95f && r.height >= in.screenHeight() * 0.95f) return true;
  }
  return false;
}

// Finds the nearest enabled handler of a kind at or above `from`, so a press on a button's label
// reaches the button. A null `from` gives null.
template <class H>
H* EventSystem::FindHandler(Object* from) {
  for (Object* o = from; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    for (auto& c : o->components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return h;
  return nullptr;
}

// Finds which object owns a handler. Callers pass the result of dynamic_cast<void*>, the address
// of the complete object; an interface pointer may point inside the component and would not
// compare equal.
static Object* ObjectOfHandler(void* handler, Object* from) {
  for (Object* o = from; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    for (auto& c : o->components())
      if (dynamic_cast<void*>(c.get()) == handler) return o;
  return nullptr;
}

// Gives a fresh scene valid rectangles before its first Layout phase.
void EventSystem::AfterSceneLoad() { LayoutUi(world_); }

std::string EventSystem::Click(const std::string& path) {
  Object* o = world_.Find(path);
  if (!o) return "no object at \"" + path + "\"";
  if (!o->activeInHierarchy()) return "\"" + path + "\" is not active";
  if (!o->GetComponent<RectTransform>() && !o->GetComponent<Graphic>())
    return "\"" + path + "\" is not an interface element";
  // The object a press starting at `from` would reach: its click handler's, else its down handler's.
  auto control = [](Object* from) -> Object* {
    if (auto* h = FindHandler<IPointerClickHandler>(from))
      return ObjectOfHandler(dynamic_cast<void*>(h), from);
    if (auto* h = FindHandler<IPointerDownHandler>(from))
      return ObjectOfHandler(dynamic_cast<void*>(h), from);
    return nullptr;
  };
  Object* target = control(o);
  if (!target) return "\"" + path + "\" is no control: nothing there takes a press";
  if (auto* sel = FindHandler<Selectable>(o); sel && !sel->IsInteractable())
    return "\"" + path + "\" is not interactable";
  LayoutUi(world_);
  Vec2 centre = UiScreenCenter(*o);
  Graphic* hit = Raycast(centre);
  Object* start = hit ? &hit->object() : nullptr;
  // Compares the controls rather than the graphics hit, so a label or icon belonging to the target
  // does not count as covering it.
  if (control(start) != target)
    return "\"" + path + "\" is covered by " +
           (start ? "\"" + start->Path() + "\"" : "nothing that takes presses");
  Input::Of(world_).Queue({InputEvent::Kind::PointerMove, centre});
  Input::Of(world_).Queue({InputEvent::Kind::PointerDown, centre});
  // Only the down is queued here; Run queues the release once it sees that down, which puts the
  // two in separate frames.
  releaseNextFrame_ = true;
  releaseAt_ = centre;
  return "";
}

void EventSystem::Run(Phase phase, float) {
  if (phase == Phase::Layout) {
    LayoutUi(world_);
    return;
  }
  Input& in = Input::Of(world_);
  if (releaseNextFrame_ && in.GetMouseButtonDown(0)) {
    in.Queue({InputEvent::Kind::PointerUp, releaseAt_});
    releaseNextFrame_ = false;
  }
  bool down = in.GetMouseButtonDown(0), up = in.GetMouseButtonUp(0), held = in.GetMouseButton(0);
  // Without a press, a release or a held drag target there is nothing to route, and the layout
  // pass is skipped.
  if (!down && !up && !(held && dragTarget_)) return;
  // A press is tested against the interface as it is now: it may have changed between frames.
  LayoutUi(world_);
  Vec2 pos(in.mousePosition());
  data_.position = pos;
  data_.delta = in.pointerDelta();
  if (down) {
    Graphic* hit = Raycast(pos);
    Object* start = hit ? &hit->object() : nullptr;
    data_.pressPosition = pos;
    data_.hit = start;
    auto* downH = FindHandler<IPointerDownHandler>(start);
    auto* clickH = FindHandler<IPointerClickHandler>(start);
    auto* dragH = FindHandler<IDragHandler>(start);
    clickTarget_ = clickH ? ObjectOfHandler(dynamic_cast<void*>(clickH), start) : nullptr;
    dragTarget_ = dragH ? ObjectOfHandler(dynamic_cast<void*>(dragH), start) : nullptr;
    // A control with only a click handler still becomes the pressed object, so its release is
    // tracked too.
    Object* pressObj = downH ? ObjectOfHandler(dynamic_cast<void*>(downH), start) : clickTarget_.get();
    pressed_ = pressObj;
    dragging_ = false;
    data_.pointerPress = pressObj;
    // Selection follows presses: the pressed control, or nothing when the press missed them.
    Selectable* sel = FindHandler<Selectable>(start);
    selected_ = sel && sel->IsInteractable() ? &sel->object() : nullptr;
    if (sel && sel->IsInteractable()) sel->pressed_ = true;
    if (pressObj)
      for (auto& c : std::vector<Component*>([&] {
             std::vector<Component*> v;
             for (auto& k : pressObj->components()) v.push_back(k.get());
             return v;
           }()))
        if (auto* h = dynamic_cast<IPointerDownHandler*>(c); h && c->isActiveAndEnabled())
          h->OnPointerDown(data_);
  } else if (held && dragTarget_ && data_.delta != Vec2(0)) {
    // A drag starts once the pointer has moved a little; from then on it is no click.
    if (!dragging_ && glm::distance(pos, data_.pressPosition) >= kDragThreshold) {
      // Starting a drag drops the click target. With a threshold of 10, a press at (100, 100)
      // becomes a drag at (106, 108), exactly 10 pixels away.
      dragging_ = true;
      clickTarget_ = nullptr;
    }
    if (dragging_)
      if (auto* h = FindHandler<IDragHandler>(dragTarget_.get())) h->OnDrag(data_);
  }
  // Not an else branch: a down and an up that arrive in the same frame are both handled, down
  // first.
  if (up) {
    Object* pressObj = pressed_.get();
    if (pressObj) {
      std::vector<Component*> comps;
      for (auto& k : pressObj->components()) comps.push_back(k.get());
      for (Component* c : comps)
        if (auto* h = dynamic_cast<IPointerUpHandler*>(c); h && c->isActiveAndEnabled())
          h->OnPointerUp(data_);
      if (auto* sel = FindHandler<Selectable>(pressObj)) sel->pressed_ = false;
    }
    if (Object* target = clickTarget_.get()) {
      // The release is tested afresh and must lead to the control that was pressed; sliding off it
      // before letting go cancels the click.
      Graphic* hit = Raycast(pos);
      Object* start = hit ? &hit->object() : nullptr;
      auto* clickH = FindHandler<IPointerClickHandler>(start);
      if (clickH && ObjectOfHandler(dynamic_cast<void*>(clickH), start) == target)
        clickH->OnPointerClick(data_);
    }
    pressed_ = nullptr;
    clickTarget_ = nullptr;
    dragTarget_ = nullptr;
  }
}

AMPERE_SYSTEM(EventSystem);

namespace {
// Initialised at program start, this constant exists for its side effect: it gives ScriptPlayer a
// way to click controls by path.
const bool clickInstalled = [] {
  ScriptPlayer::SetClickHandler([](World& world, const std::string& path) {
    EventSystem* events = world.GetSystem<EventSystem>();
    return events ? events->Click(path) : std::string("the world has no event system");
  });
  return true;
}();
}  // namespace

}  // namespace ampere
