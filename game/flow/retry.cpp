/*
 * Reloads whichever scene is active by its build index, through an operation named "retry".
 */
#include "game/flow/retry.h"

#include "platform/engine.h"

namespace ampere::game {

void Retry::Describe(TypeBuilder<Retry>& t) { t.Op("retry", &Retry::retry); }
void Retry::retry() { SceneManager::LoadScene(SceneManager::activeSceneBuildIndex()); }

AMPERE_COMPONENT(Retry);

}  // namespace ampere::game
