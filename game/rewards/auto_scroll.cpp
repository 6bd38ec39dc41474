/*
 * Plays a timed leaderboard show. Start deals flags and names to the rows, and a routine raises
 * `startScroll`, which Update turns into a single tween. When the tween ends, Stopped copies rank
 * and coins from the row at rest to the player's card and saves them in Prefs. CloseLeaderBoard
 * then swaps the panels and asks for the ad, while checks queued at load make sure the lists and
 * that row are complete.
 */
#include "game/rewards/auto_scroll.h"

#include <charconv>

#include "game/publisher/admanager.h"
#include "platform/tween.h"

namespace ampere::game {

namespace {
// Draws without repeats: each element of `into` takes one of `from`, which loses it.
template <class Pool, class Apply>
void DealFrom(Pool& from, size_t count, Apply apply) {
  // With 5 entries and 3 slots, three different entries are dealt and 2 stay in the pool. If the
  // pool runs dry first, the remaining slots keep what they had.
  for (size_t i = 0; i < count && !from.empty(); ++i) {
    int k = Random::Range(0, static_cast<int>(from.size()));
    // `apply` gets a reference into the pool, so the entry may be erased only after it returns.
    apply(i, from[k]);
    from.erase(from.begin() + k);
  }
}

bool ParseWhole(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text has to be the number. "1,200" stops at the comma and fails, although `out` is
  // already 1 by then, so `out` means nothing after a false result.
  return ec == std::errc() && ptr == end;
}
}  // namespace

void AutoScroll::Visit(Fields& f) {
  f("playerCard", playerCard)("playerCardAnim", playerCardAnim)("verticalLayout", verticalLayout);
  f("playerRankLeaderBoardText", playerRankLeaderBoardText)("playercoinsLeaderBoardText",
                                                            playercoinsLeaderBoardText);
  f("speed", speed)("flagsSprites", flagsSprites)("flagsImages", flagsImages)("namesText", namesText);
  f("names", names)("fillerPanel", fillerPanel)("leaderBoard", leaderBoard);
  // The check is queued and not run here because it looks at child rows and their labels, not just
  // at this object's own fields. It captures `this`, so the board must still exist when it runs.
  if (f.reading()) {
    std::string where = f.context().objectPath;
    f.context().validations.push_back([this, where] { CheckLayout(where); });
  }
}

// The deal and the player's card read past no list: a board authored short fails to load.
void AutoScroll::CheckLayout(const std::string& where) const {
  if (flagsSprites.size() < flagsImages.size())
    ThrowFieldError(where + ": flagsSprites", Str("needs one flag per row image (", flagsImages.size(),
                                                  "), has ", flagsSprites.size()));
  if (names.size() < namesText.size())
    ThrowFieldError(where + ": names",
                    Str("needs one name per row label (", namesText.size(), "), has ", names.size()));
  int rows = transform().childCount();
  // `kRestRow` is an index: row 9 exists only when there are at least ten rows.
  if (rows <= kRestRow)
    ThrowFieldError(where + ": rows", Str("needs at least ", kRestRow + 1, " rows, has ", rows));
  // Only whether the labels parse matters here; `n` is thrown away, and Stopped reads the numbers
  // again.
  for (int child : {kRankLabel, kCoinsLabel}) {
    Text* label = RowLabel(child);
    int n = 0;
    if (!label || !ParseWhole(label->text, n))
      ThrowFieldError(Str(where, ": rows[", kRestRow, "] child ", child),
                      child == kRankLabel ? "needs a text label with a whole rank"
                                          : "needs a text label with whole coins");
  }
}

void AutoScroll::Describe(TypeBuilder<AutoScroll>& t) {
  t.Op("Stopped", &AutoScroll::Stopped)
      .Op("CloseLeaderBoard", &AutoScroll::CloseLeaderBoard)
      .Op("DisableObj", &AutoScroll::DisableObj);
}

Text* AutoScroll::RowLabel(int child) const {
  // Labels are found by their position in the row, so reordering a row's children changes what is
  // read. A missing row, child or Text gives null.
  Transform* row = transform().GetChild(kRestRow);
  Transform* label = row ? row->GetChild(child) : nullptr;
  return label ? label->object().GetComponent<Text>() : nullptr;
}

void AutoScroll::Start() {
  // Runs last: the routine waits 0.5 + 1 + 1 s and CloseLeaderBoard follows 0.5 s later, at about
  // 3 s.
  Invoke("DisableObj", 4.5f);
  StartRoutine(StartScrolling());
  // The deal takes entries out of the member lists themselves, so after Start they hold only what
  // was not dealt.
  DealFrom(flagsSprites, flagsImages.size(), [&](size_t i, const AssetRef<Texture>& flag) {
    if (flagsImages[i]) flagsImages[i]->SetSprite(flag.asset);
  });
  DealFrom(names, namesText.size(), [&](size_t i, const std::string& name) {
    if (namesText[i]) namesText[i]->text = name;
  });
}

Routine AutoScroll::StartScrolling() {
  co_await Wait(0.5);
  startScroll = true;
  rankUpdate = true;
  if (playerCardAnim) playerCardAnim->SetBool("scale", true);
  co_await Wait(1);
  if (playerCardAnim) playerCardAnim->SetBool("scale", false);
  co_await Wait(1);
  if (leaderBoard) leaderBoard->SetTrigger("done");
  // The half second leaves the "done" animation time to play before its object is switched off.
  Invoke("CloseLeaderBoard", 0.5f);
}

void AutoScroll::Update() {
  if (!startScroll) return;
  tween::LocalMoveY(transform(), kScrollTargetY, kScrollSeconds).OnComplete(*this, &AutoScroll::Stopped);
  // Cleared at once, or every following frame would start another tween and another Stopped call.
  startScroll = false;
}

void AutoScroll::Stopped() {
  rankUpdate = false;
  Text* rank = RowLabel(kRankLabel);
  Text* coins = RowLabel(kCoinsLabel);
  if (!rank || !coins) return;  // checked when the board loads
  if (playerRankLeaderBoardText) playerRankLeaderBoardText->text = rank->text;
  if (playercoinsLeaderBoardText) playercoinsLeaderBoardText->text = coins->text;
  // The numbers come from the same labels as the text on the card, so the saved values match what
  // the player sees.
  ParseWhole(rank->text, playerRankLeaderBoard);
  ParseWhole(coins->text, playerCoinsLeaderBoard);
  Prefs::SetInt("rank_LeaderBoard", playerRankLeaderBoard);
  Prefs::SetInt("coins_LeaderBoard", playerCoinsLeaderBoard);
}

void AutoScroll::CloseLeaderBoard() {
  if (leaderBoard) leaderBoard->object().SetActive(false);
  if (fillerPanel) fillerPanel->SetActive(true);
  if (admanager::Instance) admanager::Instance->ShowInterstitialAds("LevelComplete", false);
}

void AutoScroll::DisableObj() { object().SetActive(false); }

AMPERE_COMPONENT(AutoScroll);

}  // namespace ampere::game
