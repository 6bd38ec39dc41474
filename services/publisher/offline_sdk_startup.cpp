// The ampere program's publisher SDK: the offline one, configured from the shipped remote
// configuration and --sdk-config, writing into the data directory, listed in the report.
#include <memory>

#include "engine/app/application.h"
#include "engine/app/runner.h"
#include "engine/core/world.h"
#include "services/publisher/ad_overlay.h"
#include "services/publisher/breadcrumb_ring.h"
#include "services/publisher/offline_publisher_sdk.h"

namespace ampere::services {
namespace {

std::unique_ptr<OfflinePublisherSdk>& RunSdk() {
  static std::unique_ptr<OfflinePublisherSdk> sdk;
  return sdk;
}

bool StartOfflineSdk(World& world, const RunOptions& options) {
  auto& sdk = RunSdk();
  platform::PublisherSdk::SetCurrent(nullptr);
  sdk = std::make_unique<OfflinePublisherSdk>(
      LoadOfflineSdkConfig(world.assetDir() / "config" / "remote_config.json", options.sdkConfig));
  sdk->SetDataDir(world.dataDir());
  // With a window, adverts are shown to the player; headless, a rewarded video covers the game
  // the same way for the configured time and the configuration resolves it.
  sdk->SetAdPresenter(Application::isHeadless() ? HeadlessVideoPresenter(*sdk) : AdPresenter(ShowAdOverlay));
  platform::PublisherSdk::SetCurrent(sdk.get());
  BreadcrumbRing::SetCrashFile(world.dataDir() / "crash_breadcrumbs.txt");
  BreadcrumbRing::InstallCrashHandler();
  return true;
}

Json AnalyticsSection(World&) {
  Json list = Json::array();
  if (auto* sdk = dynamic_cast<OfflinePublisherSdk*>(platform::PublisherSdk::current()))
    for (auto& e : sdk->analytics()) list.push_back(e);
  return list;
}

[[maybe_unused]] const bool registered = [] {
  RunHooks::AddStartup(StartOfflineSdk);
  RunHooks::AddReportSection("analytics", AnalyticsSection);
  return true;
}();

}  // namespace
}  // namespace ampere::services
