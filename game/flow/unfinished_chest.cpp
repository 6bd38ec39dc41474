/*
 * Keeps an open chest's unused keys and their worth in coins as two Prefs numbers, and turns them
 * into coins at the next level's start.
 */
#include "game/flow/unfinished_chest.h"

#include <algorithm>

#include "game/flow/ui_manager.h"
#include "platform/engine.h"

namespace ampere::game {

namespace {
constexpr const char* kKeysKey = "chestKeys";
constexpr const char* kOwedKey = "chestOwed";
}  // namespace

void HoldChestKeys(int keys, int owed) {
  Prefs::SetInt(kKeysKey, std::max(0, keys));
  Prefs::SetInt(kOwedKey, std::max(0, owed));
}

void FinishChest() {
  // Writes only over existing entries, so a player without a chest gets none.
  if (Prefs::HasKey(kKeysKey)) Prefs::SetInt(kKeysKey, 0);
  if (Prefs::HasKey(kOwedKey)) Prefs::SetInt(kOwedKey, 0);
}

void PayUnfinishedChest(UIManager& ui) {
  int keys = Prefs::GetInt(kKeysKey, 0);
  if (keys <= 0) return;
  int owed = std::max(0, Prefs::GetInt(kOwedKey, 0));
  Log::Info(Str("chest: the last chest was left with ", keys, " unused keys; paying them ", owed, " coins"));
  // Cleared first, so a repeated call finds no keys to pay.
  FinishChest();
  ui.AddCoins(owed);
}

}  // namespace ampere::game
