#pragma once
// Runs the game: makes the world, opens the first scene (or the one asked for), then plays
// frames headless (fixed frame time, optional input script, a JSON report at the end) or in
// the window when one is available. Other modules plug in through the hooks below.
#include <functional>
#include <string>

#include "engine/app/run_options.h"
#include "engine/serialize/json.h"

namespace ampere {

class World;

struct RunHooks {
  // Called after the world exists and before the first scene opens (services start here).
  using Startup = std::function<bool(World&, const RunOptions&)>;
  static void AddStartup(Startup hook);
  // Adds a member to the headless report (e.g. "analytics"); later hooks override earlier.
  using ReportSection = std::function<Json(World&)>;
  static void AddReportSection(const std::string& name, ReportSection section);
  // The window front end: runs frames until the player quits; returns the exit code.
  // `frame` must be called once per frame with the frame's real duration.
  using Frontend = std::function<int(World&, const RunOptions&, const std::function<void(double)>& frame)>;
  static void SetWindowFrontend(Frontend frontend);
  static bool hasWindowFrontend();

  static const std::vector<Startup>& startups();
  static const std::vector<std::pair<std::string, ReportSection>>& reportSections();
  static const Frontend& windowFrontend();
};

// Returns the process exit code: 0, or 1 when the game could not start or a script failed.
int RunGame(const RunOptions& options);

// The headless report of a world (scene, preferences, texts, log, frames, hooked sections).
Json BuildReport(World& world);
// The report's "objects": every object of the open and the persistent scene whose path starts
// with `pathPrefix` (all when empty), in hierarchy order, with whether it is active in the
// hierarchy and its world position rounded to 3 decimals.
Json ObjectsSection(World& world, const std::string& pathPrefix = "");
bool WriteReport(World& world, const std::filesystem::path& file, const Json& extra, std::string& error);

}  // namespace ampere
