/*
 * Draws the strip from the stored "ProgressNumber" and moves that number on when a level is
 * completed. OnNextButton writes the store without redrawing, so the new position shows the next
 * time LevelProgressupdate runs.
 */
#include "game/flow/levelprogress.h"

#include <algorithm>

#include "platform/engine.h"

namespace ampere::game {

void levelprogress::Visit(Fields& f) {
  f("progressImgPref", progressImgPref)("levelProgress", levelProgress)("totalLevel", totalLevel)("extraIcon",
                                                                                                  extraIcon);
}

void levelprogress::Describe(TypeBuilder<levelprogress>& t) {
  t.Op("LevelProgressupdate", &levelprogress::LevelProgressupdate)
      .Op("OnNextButton", &levelprogress::OnNextButton);
}

void levelprogress::Start() {
  if (totalLevel == 9 && extraIcon) ampere::Destroy(extraIcon.get());
  LevelProgressupdate();
}

void levelprogress::LevelProgressupdate() {
  progressNumber = Prefs::GetInt("ProgressNumber", 1);
  // A stored position off the strip (the marker count changed between runs, or the store was
  // edited) is drawn at the nearest end, and the next completion wraps from there.
  int markers = levelProgress ? levelProgress->transform().childCount() : 0;
  // With totalLevel 9 but 5 markers, last is 5 and a stored 8 is drawn at 5. The floor of 1 keeps
  // the clamp's bounds in order when there are no markers.
  int last = std::max(1, std::min(totalLevel, markers));
  progressNumber = std::clamp(progressNumber, 1, last);
  if (!levelProgress) return;
  Transform& strip = levelProgress->transform();
  for (int i = 0; i < progressNumber && i < markers; ++i) {
    Transform& marker = *strip.GetChild(i);
    if (marker.childCount() > 0) marker.GetChild(0)->object().SetActive(true);
  }
  // False only for a strip without children, where progressNumber is still 1.
  if (progressNumber - 1 < markers) {
    Transform& current = *strip.GetChild(progressNumber - 1);
    if (current.childCount() > 1) current.GetChild(1)->object().SetActive(true);
    if (auto* anim = current.object().GetComponent<Animator>()) anim->SetEnabled(true);
  }
}

void levelprogress::OnNextButton() {
  if (progressNumber < totalLevel) {
    // Steps from the stored value, not the drawn one. With totalLevel 9 a stored 4 becomes 5, and
    // capping at 8 before adding 1 keeps the result within 9.
    Prefs::SetInt("ProgressNumber", std::clamp(Prefs::GetInt("ProgressNumber", 1), 0, totalLevel - 1) + 1);
  } else {
    progressImgPref = progressImgPref < 3 ? progressImgPref + 1 : 0;
    Prefs::SetInt("ProgressNumber", 1);
  }
}

AMPERE_COMPONENT(levelprogress);

}  // namespace ampere::game
