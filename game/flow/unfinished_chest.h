#pragma once
// A chest of keys the player has not finished, kept in the store ("chestKeys", "chestOwed")
// so a kill or a quit during it loses nothing: the win that opens it records its keys in the
// same frame, every case opened or extra keys earned updates them, leaving clears them. The next
// level's start pays what the unused keys are worth (the smallest amounts still in the chest,
// so a kill never pays more than opening the cases would).
namespace ampere::game {

class UIManager;

void HoldChestKeys(int keys, int owed);
void FinishChest();
// Pays an unfinished chest's unused keys to `ui` and clears it; nothing when none is left.
void PayUnfinishedChest(UIManager& ui);

}  // namespace ampere::game
