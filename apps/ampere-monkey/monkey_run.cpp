#include "apps/ampere-monkey/monkey_run.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/app/runner.h"
#include "engine/app/script.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/level_mechanic.h"
#include "game/flow/ui_manager.h"
#include "services/publisher/offline_publisher_sdk.h"

namespace ampere::monkey {
namespace {

// The end panel's controls that lead on, by outcome, in the order a player would try them.
const char* const kWinButtons[] = {"Canvas/MultiplierBar/NoThanks", "Canvas/WinPanel/NextButton",
                                   "Canvas/BonusPanel/NoThanks"};
const char* const kFailButtons[] = {"Canvas/FailPanel/RetryButton"};
// On the way to those: what a player closes when a shop or the settings lie over the end panel,
// and the chest that a third key opens before the win panel.
const char* const kOnTheWay[] = {"Canvas/ChargerShop/Panel/Card/Close", "Canvas/PhoneShop/Panel/Card/Close",
                                 "Canvas/SettingsPopup/Popup/Close",    "Canvas/ChestPanel/NoThanks",
                                 "Canvas/ChestPanel/Cases/Case0/Press", "Canvas/ChestPanel/Cases/Case4/Press",
                                 "Canvas/ChestPanel/Cases/Case8/Press"};

bool Active(const Ref<Object>& o) { return o && o->activeInHierarchy(); }

// Milliseconds, rounded down: a line "@T" written now is due in this very frame on replay too.
std::string Floored(double v) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(3);
  s << std::floor(v * 1000) / 1000;
  return s.str();
}

std::string Fixed(double v) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(3);
  s << v;
  return s.str();
}

// A body still falling far below the level: the world's floor should have taken it.
std::string FallingBody(World& world) {
  for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>()) {
    if (rb->isKinematic()) continue;
    Vec3 p = rb->object().transform().position();
    if (p.y < -100 && glm::length(rb->velocity()) > 1) return rb->object().Path();
  }
  return "";
}

// Visibly waiting for the player: a mechanic still takes input, the level has not been started
// yet (its start touch acts), or the player is in a shop or the settings (their close acts).
bool WaitsForThePlayer(World& world) {
  for (auto* m : world.FindObjectsOfType<game::LevelMechanic>())
    if (m->AcceptsInput()) return true;
  game::UIManager* ui = game::UIManager::instance.get();
  if (ui && !ui->startgame) return true;
  for (const char* overlay :
       {"Canvas/ChargerShop/Panel", "Canvas/PhoneShop/Panel", "Canvas/SettingsPopup/Popup"})
    if (Object* o = world.Find(overlay); o && o->activeInHierarchy()) return true;
  return false;
}

}  // namespace

const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Win: return "win";
    case Outcome::Fail: return "fail";
    case Outcome::Waiting: return "waiting";
    case Outcome::Violation: return "violation";
  }
  return "violation";
}

RunResult PlayOnce(const std::filesystem::path& dataDir, const std::string& scene, unsigned long long seed,
                   int fps, const std::string& script) {
  RunResult result;
  result.script = script;
  auto violation = [&](std::string why) {
    result.outcome = Outcome::Violation;
    result.violation = std::move(why);
    return result;
  };
  ParsedScript parsed = ParseScript(script);
  if (!parsed.failures.empty())
    return violation("the generator wrote a line the runner refuses: " + parsed.failures[0].error);

  RunOptions options;
  options.headless = true;
  options.dataDir = dataDir;
  options.scene = scene;
  options.seed = seed;
  options.fps = fps;
  GameRun run(options);
  if (!run.Start(false)) return violation("the level did not open");
  World& world = run.world();
  auto* sdk = dynamic_cast<services::OfflinePublisherSdk*>(platform::PublisherSdk::current());
  if (!sdk) return violation("no offline publisher SDK");

  ScriptPlayer player(world, std::move(parsed.commands));
  std::optional<ScriptPlayer> press;    // the end panel's button
  const double dt = world.frameTime();  // 1 / fps, as the ampere program plays it
  size_t seen = 0;
  int started = 0;
  bool won = false, failed = false, skipped = false, left = false, failedFirst = false;
  std::set<std::string> used;
  double outcomeAt = -1, inputEnd = -1, pressedAt = -1, nextTry = 0, waitedAt = -1, nextWaitLook = 0;

  // Long enough for every input, the bound after it, and the end panel.
  const double limit = 600;
  while (world.unscaledTime() < limit) {
    player.Update();
    if (press) press->Update();
    run.Frame(dt);

    auto& events = sdk->analytics();
    for (; seen < events.size(); ++seen) {
      std::string name = events[seen]["event"].get<std::string>();
      const Json& params = events[seen]["params"];
      if (name == "missionStarted") {
        if (++started > 1) left = true;
      } else if (name == "rvWatched" && params.value("location", "") == "Skip Level") {
        skipped = true;
      } else if (name == "missionCompleted") {
        if (failed && !skipped) return violation("completed after it failed");
        if (!won && !failed) outcomeAt = world.time();
        won = true;
      } else if (name == "missionFailed") {
        if (won) return violation("failed after it was won");
        if (!won && !failed) {
          outcomeAt = world.time();
          failedFirst = true;
        }
        failed = true;
      }
    }
    if (left) break;  // a press of the player's own led on: the panel's button worked
    if (game::UIManager* ui = game::UIManager::instance.get()) {
      bool winShown = Active(ui->levelCompletePanel) || Active(ui->chestPanle) || Active(ui->bonusWinPanel);
      if (winShown && Active(ui->levelFailPanel))
        return violation("the win and the fail panels are both open");
    }
    if (!player.finished()) continue;
    if (inputEnd < 0) inputEnd = world.unscaledTime();

    if (won || failed) {
      if (pressedAt >= 0) {
        if (world.unscaledTime() - pressedAt > 15) return violation("the end panel's button did not lead on");
        continue;
      }
      if (world.unscaledTime() - inputEnd > 30) return violation("no end panel button to press");
      if (world.time() < nextTry) continue;
      nextTry = world.time() + 0.25;
      std::vector<const char*> buttons(won ? std::begin(kWinButtons) : std::begin(kFailButtons),
                                       won ? std::end(kWinButtons) : std::end(kFailButtons));
      buttons.insert(buttons.end(), std::begin(kOnTheWay), std::end(kOnTheWay));
      for (const char* path : buttons) {
        Object* o = world.Find(path);
        if (!o || !o->activeInHierarchy() || used.contains(path)) continue;
        std::string line = "@" + Floored(world.time()) + " click " + path + "\n";
        ParsedScript click = ParseScript(line);
        press.emplace(world, std::move(click.commands));
        press->Update();
        if (press->failures() > 0 || !press->finished()) {
          press.reset();
          continue;
        }
        result.script += line;
        used.insert(path);  // each once: an opened case takes presses that do nothing
        bool closer = std::find(std::begin(kOnTheWay), std::end(kOnTheWay), std::string_view(path)) !=
                      std::end(kOnTheWay);
        if (!closer) {
          // Before the level goes: balls flung out of it must not still be falling.
          if (std::string body = FallingBody(world); !body.empty())
            return violation("falls for ever: " + body);
          pressedAt = world.unscaledTime();
        }
        break;
      }
      continue;
    }
    // A level may stop waiting on its own (a ball rolls out of a jar left lying on its side):
    // from then on it has the same bound to end.
    bool waits = false;
    if (world.unscaledTime() >= nextWaitLook) {
      nextWaitLook = world.unscaledTime() + 0.1;
      waits = WaitsForThePlayer(world);
      if (waits) waitedAt = world.unscaledTime();
    }
    if (world.unscaledTime() - inputEnd > kBoundSeconds) {
      if (std::string body = FallingBody(world); !body.empty()) return violation("falls for ever: " + body);
      if (waits) {
        result.outcome = Outcome::Waiting;
        result.endTime = world.time();
        return result;
      }
      if (world.unscaledTime() - std::max(inputEnd, waitedAt) > kBoundSeconds)
        return violation("no outcome " + Fixed(kBoundSeconds) + " s after the last input or wait");
    }
  }
  if (!won && !failed) return violation("still playing at the run's limit");
  if (std::string body = FallingBody(world); !body.empty()) return violation("falls for ever: " + body);
  // The first outcome counts: a fail skipped by the panel's video is still a fail.
  result.outcome = won && !failedFirst ? Outcome::Win : Outcome::Fail;
  result.endTime = outcomeAt;
  return result;
}

}  // namespace ampere::monkey
