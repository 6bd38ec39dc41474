/*
 * Checks how notification documents are found, read and refused, and what the rest of the system
 * does with the result. The documents are written under the fixture's Resources folder, the config
 * loader and the localisation manager look them up by type, and problems come out as log lines
 * whose wording is compared. Both keep what they loaded, so a test that changes the language or
 * the files must reset or reload before it asks again. The last test uses the shipped documents
 * and starts twice on one store.
 */
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/prefs/prefs.h"
#include "tests/notifications/notification_fixture.h"

namespace notifications_test {
namespace {

TEST_F(NotificationTest, LocalisationFallsBackToEnglishThenToTheKey) {
  // Anywhere under Resources/: the localisation manager does its own search.
  WriteResource("Texts/Any",
                {{"type", "NotificationLocalizationConfig"},
                 {"entries",
                  {{{"key", "welcome"}, {"language", "English"}, {"value", "Hello"}},
                   {{"key", "welcome"}, {"language", "French"}, {"value", "Bonjour"}},
                   {{"key", "welcome"}, {"language", "ChineseSimplified"}, {"value", "欢迎"}},
                   {{"key", "welcome"}, {"language", "ChineseTraditional"}, {"value", "歡迎"}}}}});
  MakeWorld();
  // The rows take different ways to their text. "es" is a known language without an entry here, so
  // it gets English, while "xx" has no name at all and gets English with a log line. Plain "zh"
  // counts as simplified, and the TW and HK regions as traditional. A key without any entry comes
  // back unchanged.
  struct Case {
    const char* code;
    const char* key;
    const char* expected;
  } cases[] = {
      {"fr", "welcome", "Bonjour"},       {"es", "welcome", "Hello"},      {"zh_CN.UTF-8", "welcome", "欢迎"},
      {"zh_TW.UTF-8", "welcome", "歡迎"}, {"zh_HK", "welcome", "歡迎"},    {"zh", "welcome", "欢迎"},
      {"xx_YY", "welcome", "Hello"},      {"C.UTF-8", "welcome", "Hello"}, {"fr", "other", "other"}};
  for (auto& c : cases) {
    ampere::Application::SetSystemLanguageForTesting(c.code);
    // Without the reset the manager could go on answering in the language of the previous row.
    LocalizationManager::Reset();
    EXPECT_EQ(LocalizationManager::GetLocalizedString(c.key), c.expected) << c.code << " " << c.key;
  }
  // The last row set "fr", so French is what remains current after the loop.
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "French");
  // Only the "xx_YY" row should produce this line, and it names the language part without the
  // region.
  int unnamed = 0;
  for (auto& l : ampere::Log::History())
    unnamed += l.text ==
               "[LocalNotifications] The system language \"xx\" has no name here; notification texts "
               "fall back to English.";
  EXPECT_EQ(unnamed, 1) << "one line for the language with no name";

  std::filesystem::remove_all(assets.path() / "Resources");
  MakeWorld();
  EXPECT_EQ(LocalizationManager::GetLocalizedString("welcome"), "welcome");  // no document at all
}

TEST_F(NotificationTest, DuplicatedAndMissingDocuments) {
  WriteConfig({Reminder("a")});
  // A second document of the same type makes the choice ambiguous, so neither is used: the getter
  // returns null and the error gives the count, 2. The time windows, which have one document,
  // still load.
  WriteResource("Notifications/NotificationConfig/Extra", {{"type", "NotificationConfig"}});
  WriteWindows({Window("w", 9, 10)});
  MakeWorld();
  EXPECT_EQ(ConfigLoader::GetNotificationConfig(), nullptr);
  ASSERT_NE(ConfigLoader::GetTimeWindowConfig(), nullptr);
  EXPECT_EQ(ConfigLoader::GetLocalizationConfig(), nullptr);
  EXPECT_EQ(world->Errors(),
            (std::vector<std::string>{
                "[LocalNotifications] Multiple NotificationConfig files found (2). Please remove "
                "the extra configs and keep only one.",
                "[LocalNotifications] No NotificationLocalizationConfig found in Resources. "
                "NotificationLocalization",
            }));

  // Without a notification list nothing is scheduled or cancelled, and start-up still ends.
  auto& m = Start();
  EXPECT_TRUE(static_cast<AndroidNotificationPlatform*>(m.platform())->initialized());
  EXPECT_TRUE(service.sent.empty());

  std::filesystem::remove_all(assets.path() / "Resources");
  // The log is emptied so that the count below covers this reload alone.
  world->ClearLog();
  ConfigLoader::ReloadConfigs();
  EXPECT_EQ(ConfigLoader::GetTimeWindowConfig(), nullptr);
  EXPECT_EQ(ConfigLoader::GetNotificationConfig(), nullptr);
  // Three errors although only two getters were called, and the first is about NotificationConfig
  // although the time windows were asked for first. One load therefore covers all three kinds of
  // document, in a fixed order.
  EXPECT_EQ(world->Errors().size(), 3u);
  EXPECT_EQ(world->Errors()[0],
            "[LocalNotifications] No NotificationConfig found in Resources. Notification");
}

TEST_F(NotificationTest, BrokenDocumentNamesFileAndField) {
  // The identifier is valid but "soon" is not a number. One bad field refuses the whole document,
  // and the error gives the path to it, notifications[0].fireInSeconds.
  WriteResource("Notifications/NotificationConfig",
                {{"type", "NotificationConfig"},
                 {"notifications", {{{"identifier", "a"}, {"fireInSeconds", "soon"}}}}});
  WriteWindows({Window("w", 9, 25)});
  MakeWorld();
  EXPECT_EQ(ConfigLoader::GetNotificationConfig(), nullptr);
  ASSERT_FALSE(world->Errors().empty());
  EXPECT_NE(world->Errors()[0].find("Resources/Notifications/NotificationConfig.json"), std::string::npos);
  EXPECT_NE(world->Errors()[0].find("notifications[0].fireInSeconds"), std::string::npos);
  ASSERT_GE(world->Errors().size(), 2u);
  EXPECT_EQ(world->Errors()[1],
            "[LocalNotifications] NotificationConfig could not be read (see the line above); it is ignored.")
      << "a refused document is not called missing";
  // An hour out of range is milder than a wrong type: 25 is brought down to 23 with a log line,
  // and the document stays in use.
  EXPECT_EQ(ConfigLoader::GetTimeWindowConfig()->windows[0].endHour, 23);
  EXPECT_TRUE(world->Logged("[LocalNotifications] Window 'w' has hour 25 outside 0-23; using 23."));
}

// The shipped documents: three reminders go out at the first start (one of the weekend
// group), none at the next.
TEST_F(NotificationTest, ShippedDocumentsScheduleOnceAndStayLocked) {
  // The store gets a folder of its own that outlives the first world, so that the second start can
  // read what the first one saved.
  data = std::make_unique<ampere::testing::TempDir>();
  world = std::make_unique<ampere::testing::TestWorld>(
      ampere::testing::TestWorldOptions{{}, 1, true, data->path()});
  ConfigLoader::ReloadConfigs();
  EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
  Start();
  EXPECT_TRUE(world->Logged("[LocalNotifications] Auto-scheduled 3 notifications from config"));
  auto pending = PendingIds();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0], "come_back_evening");
  EXPECT_EQ(pending[1], "chest_ready");
  // Which member of the weekend group goes out is not fixed, so only the prefix is compared; rfind
  // from position 0 matches at the start or not at all.
  EXPECT_EQ(pending[2].rfind("weekend_skins_", 0), 0u) << pending[2];
  // Friday 10:00: 14:00 is before the evening window, so 18:00; 06:00 tomorrow goes to 09:00;
  // the weekend window opens on Saturday at 10:00.
  EXPECT_EQ(DelayOf("come_back_evening"), 8 * 3600);
  EXPECT_EQ(DelayOf("chest_ready"), 23 * 3600);
  // Delays count from Friday 10:00: 18:00 is 8 hours away, Saturday 09:00 is 23 and Saturday 10:00
  // is 24.
  EXPECT_EQ(DelayOf(pending[2]), 24 * 3600);
  for (auto* s : service.Pending()) {
    EXPECT_NE(s->notification.title.find(' '), std::string::npos)
        << "untranslated key " << s->notification.title;
  }
  // The first world is destroyed before the second opens the same folder. The service is kept, so
  // a count of 3 afterwards means that the second start sent nothing more.
  world.reset();
  world = std::make_unique<ampere::testing::TestWorld>(
      ampere::testing::TestWorldOptions{{}, 1, true, data->path()});
  ConfigLoader::ReloadConfigs();
  Start();
  EXPECT_EQ(service.sent.size(), 3u);
  EXPECT_EQ(PendingIds(), pending);
}

}  // namespace
}  // namespace notifications_test
