#include "game/settings/my_button_click.h"

#include "game/flow/ui_manager.h"
#include "game/settings/sound_manager.h"

namespace ampere::game {

void MyButtonClick::OnPointerDown(PointerEventData&) {
  // Buttons outside a level (menu, shops opened without a level) have no controller to ask.
  if (UIManager::instance) UIManager::instance->OnUIButtonClick();
  if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(s->button);
  buttonPressed = true;
}

void MyButtonClick::OnPointerUp(PointerEventData&) { buttonPressed = false; }

AMPERE_COMPONENT(MyButtonClick);

}  // namespace ampere::game
