/*
 * Plays an entrance timed from the moment the element goes live: OnLive stamps the unscaled time,
 * and Motion turns the time since then into a scale with a fade, or into a vertical shift.
 */
#include "engine/ui/ui_pop.h"

#include "engine/core/world.h"
#include "engine/serialize/fields.h"
#include "engine/ui/rect_transform.h"

namespace ampere {

template <>
struct EnumNames<UiPopKind> {
  static constexpr std::pair<const char*, UiPopKind> values[] = {
      {"Pop", UiPopKind::Pop}, {"SlideTop", UiPopKind::SlideTop}, {"SlideBottom", UiPopKind::SlideBottom}};
};

void UiPop::OnLive() {
  World* w = object().world();
  startedAt_ = w ? w->unscaledTime() : -1;
}

bool UiPop::Motion(double now, UiMotion& out) {
  // Without a world there was no time to stamp, so the first call starts the clock.
  if (startedAt_ < 0) startedAt_ = now;
  float t = duration > 0 ? static_cast<float>((now - startedAt_ - delay) / duration) : 1.0f;
  if (t >= 1) return false;
  // Negative during the delay and held at 0: a Pop is then fully transparent, and a slide waits at
  // its full distance.
  t = math::Clamp01(t);
  auto* rt = object().GetComponent<RectTransform>();
  Rect r = rt ? rt->worldRect() : Rect{};
  if (kind == UiPopKind::Pop) {
    // OutBack(0) is 0, so growth starts at 0.6; the fade is complete from t = 1/3.
    out = UiMotion::About(r.center(), 0.6f + 0.4f * ease::OutBack(t), {0, 0}, math::Clamp01(t * 3));
  } else {
    float away = (1 - ease::OutCubic(t)) * (r.height + 200);
    out = UiMotion::About(r.center(), 1, {0, kind == UiPopKind::SlideTop ? away : -away});
  }
  return true;
}

void UiPop::Visit(Fields& f) { f("kind", kind)("duration", duration)("delay", delay); }

AMPERE_COMPONENT(UiPop);

}  // namespace ampere
