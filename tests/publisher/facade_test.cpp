/*
 * Runs ZelkManager in a small scene against an offline SDK and checks what passes between them:
 * consent in both directions, and log lines and low-memory notices into the breadcrumb ring. The
 * SDK, the ring, the log and the application hooks are shared by the whole process, so the fixture
 * installs and clears them around each test. Handler counts on the SDK's events show whether a
 * manager attached itself and let go again. The JSON rendering test at the end needs none of this
 * and runs without the fixture.
 */
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "game/publisher/json_utils.h"
#include "game/publisher/zelk_manager.h"
#include "services/publisher/breadcrumb_ring.h"
#include "services/publisher/offline_publisher_sdk.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

using platform::ConsentType;

class FacadeTest : public ::testing::Test {
 protected:
  // The SDK must be current before the scene opens, because the manager in that scene attaches to
  // it while starting. The instance pointer is read after one frame, when start-up has run.
  void SetUp() override {
    platform::PublisherSdk::SetCurrent(&sdk_);
    services::BreadcrumbRing::Clear();
    w_.OpenScene(R"({"objects": [{"name": "Z", "components": [{"type": "ZelkManager"}]}]})");
    w_.StepFrames(1);
    zelk_ = ZelkManager::Instance.get();
  }
  // Runs before the members are destroyed, so the global SDK pointer is reset while sdk_ still
  // exists and never dangles into the next test.
  void TearDown() override {
    platform::PublisherSdk::SetCurrent(nullptr);
    services::BreadcrumbRing::Clear();
  }
  // Sums the handlers over ten events, so a manager with one handler on each gives 10. An event
  // missing from this sum would let a leaked handler go unnoticed.
  size_t SdkHandlers() {
    return sdk_.PauseGameMusicEvent.count() + sdk_.OnNewSessionEvent.count() +
           sdk_.OnBannersReadyEvent.count() + sdk_.OnBannersStatusChangeEvent.count() +
           sdk_.OnBannersModalViewShownEvent.count() + sdk_.OnBannersModalViewClosedEvent.count() +
           sdk_.PromotionReadyEvent.count() + sdk_.RewardedReadyEvent.count() +
           sdk_.InterstitialReadyEvent.count() + sdk_.OnRemoteConsentModeReadyEvent.count();
  }

  // Members are destroyed in reverse order: declared before w_, the SDK outlives the scene objects
  // that may hold handlers on its events.
  services::OfflinePublisherSdk sdk_;
  testing::TestWorld w_;
  ZelkManager* zelk_ = nullptr;
};

TEST_F(FacadeTest, ConsentAnswers) {
  struct Case {
    ConsentType consent;
    bool showSettings, personalised;
  };
  // Only PA accepts personalised adverts. NPA still shows the settings, since the player has an
  // answer to change there, while the other three give false for both.
  const Case cases[] = {{ConsentType::UA, false, false},
                        {ConsentType::NPA, true, false},
                        {ConsentType::PA, true, true},
                        {ConsentType::NE, false, false},
                        {ConsentType::UNKNOWN, false, false}};
  for (const Case& c : cases) {
    sdk_.SetConsent(c.consent);
    EXPECT_EQ(zelk_->ShouldShowPrivacySettings(), c.showSettings) << platform::ConsentTypeName(c.consent);
    EXPECT_EQ(zelk_->ArePersonalizedAdsAccepted(), c.personalised) << platform::ConsentTypeName(c.consent);
  }
  zelk_->SetPrivacyConsent(false);
  EXPECT_EQ(sdk_.GetConsent(), ConsentType::NPA) << "no consent is NPA, never UA";
  zelk_->SetPrivacyConsent(true);
  EXPECT_EQ(sdk_.GetConsent(), ConsentType::PA);
}

TEST_F(FacadeTest, StartsTheSdkAndTurnsLogLinesIntoBreadcrumbs) {
  EXPECT_TRUE(sdk_.setUp());
  EXPECT_TRUE(sdk_.bannersShown());
  Log::Warning("low on coins");
  auto lines = services::BreadcrumbRing::Lines();
  ASSERT_FALSE(lines.empty());
  // The newest line is compared rather than the whole ring, as start-up may have left crumbs of
  // its own. The stack trace part stays empty for this warning.
  EXPECT_EQ(lines.back(),
            "Zelk_Breadcrumb:: HandleException:: Exception = low on coins, stackTrace = , type = Warning");
  Application::RaiseLowMemory();
  EXPECT_EQ(services::BreadcrumbRing::Lines().back(), "Zelk_Breadcrumb:: OnApplicationLowMemory...");

  bool consentForm = false;
  zelk_->OnGDPRConsentFormReadyEvent = [&](bool any) { consentForm = any; };
  // The flag starts false, so this raise must set it and the next must reset it; together they
  // prove the handler ran both times.
  sdk_.OnRemoteConsentModeReadyEvent.Raise(platform::ConsentFormType::NO_PURCHASE);
  EXPECT_TRUE(consentForm);
  sdk_.OnRemoteConsentModeReadyEvent.Raise(platform::ConsentFormType::NONE);
  EXPECT_FALSE(consentForm);

  zelk_->ShowPrivacyPolicy();
  zelk_->ShowTermsOfUse();
  ASSERT_EQ(Application::openedUrls().size(), 2u);
  EXPECT_TRUE(Application::openedUrls()[0].starts_with("https://"));
  EXPECT_TRUE(Application::openedUrls()[0].ends_with("/apps-privacy-policy/"));
  EXPECT_TRUE(Application::openedUrls()[1].ends_with("/terms-of-use/"));
}

TEST_F(FacadeTest, DestructionLeavesNoHandlerBehind) {
  EXPECT_EQ(SdkHandlers(), 10u);
  // A second copy removes itself and, with it, nothing of the first's.
  w_->CreateObject("Copy")->AddComponent<ZelkManager>();
  // Removal of the surplus copy takes effect by the end of a frame, so the counts are read after a
  // step.
  w_.StepFrames(1);
  EXPECT_EQ(w_->FindObjectsOfType<ZelkManager>().size(), 1u);
  EXPECT_EQ(SdkHandlers(), 10u);
  ampere::Destroy(w_.Find("Z"));
  w_.StepFrames(1);
  EXPECT_EQ(SdkHandlers(), 0u);
  // Emptied after the manager is gone, so that any crumb found below could come only from a log or
  // low-memory hook it left behind.
  services::BreadcrumbRing::Clear();
  Log::Info("after the facade");
  Application::RaiseLowMemory();
  EXPECT_TRUE(services::BreadcrumbRing::Lines().empty());
}

TEST(JsonUtils, RendersMapsListsAndAbsence) {
  struct Case {
    Json in;
    const char* out;
  };
  // Map values are quoted whatever their type, as in 2 giving "2", while scalars directly inside a
  // list stay bare. Keys keep insertion order, so "b" comes before "a".
  const Case cases[] = {
      {nullptr, "NULL"},
      {Json::object(), "{  }"},
      {Json{{"b", "x"}, {"a", 2}}, R"({ "b": "x", "a": "2" })"},
      {Json{{"m", {{"k", true}}}, {"l", Json::array({1, "two", Json{{"z", 3}}, Json::array({4})})}},
       R"({ "m": { "k": "true" }, "l": [ 1, two, { "z": "3" }, [ 4 ] ] })"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonUtils::ToJsonString(c.in), c.out) << c.in.dump();
  std::map<std::string, std::string> flat{{"af_level", "3"}};
  EXPECT_EQ(JsonUtils::ToJsonString(&flat), R"({ "af_level": "3" })");
  // The cast selects the map-pointer form explicitly; an absent map renders the same NULL as a
  // null Json value.
  EXPECT_EQ(JsonUtils::ToJsonString(static_cast<const std::map<std::string, std::string>*>(nullptr)), "NULL");
}

}  // namespace
}  // namespace ampere::game
