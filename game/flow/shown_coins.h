#pragma once
// What the screen tells the player their coins are, written to the debug log for the kill test:
// "coins set N" when a counter changes, and "coins shown N" from the next frame on, once the
// frame that changed it has ended (and with it the store's commit of that frame). After a kill,
// the stored coins must be the last shown total or one set after it.
namespace ampere::game {

void ShowCoinTotal(int total);
// Writes the "shown" line of totals set in earlier frames; called once a frame.
void FlushShownCoins();

}  // namespace ampere::game
