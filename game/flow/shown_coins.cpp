#include "game/flow/shown_coins.h"

#include "platform/engine.h"

namespace ampere::game {

namespace {
struct Pending {
  long long frame = -1;
  int total = 0;
  bool waiting = false;
};
Pending& Last() {
  static Pending pending;
  return pending;
}
int& LastShown() {
  static int shown = -1;
  return shown;
}
}  // namespace

void ShowCoinTotal(int total) {
  FlushShownCoins();  // a total set in an earlier frame was on screen before this one
  Pending& p = Last();
  if (p.waiting && p.total == total) return;
  if (!p.waiting && LastShown() == total) return;
  Log::Debug(Str("coins set ", total));
  p = {Time::frameCount(), total, true};
}

void FlushShownCoins() {
  Pending& p = Last();
  if (!p.waiting || p.frame >= Time::frameCount()) return;
  p.waiting = false;
  LastShown() = p.total;
  Log::Debug(Str("coins shown ", p.total));
}

}  // namespace ampere::game
