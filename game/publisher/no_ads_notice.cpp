/*
 * Closes the popup by deactivating the parent of this object, and does nothing when there is no
 * parent.
 */
#include "game/publisher/no_ads_notice.h"

namespace ampere::game {

void NoAdsNotice::Describe(TypeBuilder<NoAdsNotice>& t) { t.Op("Hide", &NoAdsNotice::Hide); }

void NoAdsNotice::Hide() {
  if (Transform* popup = transform().parent()) popup->object().SetActive(false);
}

AMPERE_COMPONENT(NoAdsNotice);

}  // namespace ampere::game
