#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace ampere {
namespace {

namespace fs = std::filesystem;

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    Log::ClearHistory();
    dir_ = fs::temp_directory_path() / ("ampere-prefs-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static int ErrorsMentioning(const std::string& text) {
    int n = 0;
    for (const auto& line : Log::History())
      if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
    return n;
  }

  fs::path file() const { return dir_ / "prefs.db"; }
  fs::path dir_;
};

TEST_F(PrefStoreTest, ValuesSurviveReopenAndDeletionsToo) {
  const std::string binary("a\0b\xff", 4);
  {
    PrefStore store(file());
    store.SetInt("level", 12);
    store.SetInt("coins", -7);
    store.SetFloat("fillVal", 0.35f);
    store.SetString("name", "Robert'); DROP TABLE prefs;--");
    store.SetString("blob", binary);
    store.SetString("gone", "x");
    EXPECT_TRUE(store.Save());
    store.DeleteKey("gone");
    store.SetInt("level", 13);  // overwritten after the save; the destructor commits it
  }
  PrefStore store(file());
  EXPECT_TRUE(store.healthy());
  EXPECT_EQ(store.GetInt("level"), 13);
  EXPECT_EQ(store.GetInt("coins"), -7);
  EXPECT_EQ(store.GetFloat("fillVal"), 0.35f);
  EXPECT_EQ(store.GetString("name"), "Robert'); DROP TABLE prefs;--");
  EXPECT_EQ(store.GetString("blob"), binary);
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetInt("missing", 5), 5);

  std::vector<std::string> keys;
  for (const auto& e : store.All()) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"blob", "coins", "fillVal", "level", "name"}));

  store.DeleteAll();
  store.SetInt("after", 1);  // a write after DeleteAll in the same commit survives it
  store.EndFrame();
  PrefStore again(file());
  ASSERT_EQ(again.All().size(), 1u);
  EXPECT_EQ(again.GetInt("after"), 1);
}

TEST_F(PrefStoreTest, ReadingWithAnotherTypeGivesTheDefault) {
  PrefStore store(file());
  store.SetInt("i", 3);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "7");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  };
  for (const Case& c : {Case{"i", 3, -1.f, "d"}, Case{"f", -1, 2.5f, "d"}, Case{"s", -1, -1.f, "7"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(store.GetFloat(c.key, -1.f), c.asFloat);
    EXPECT_EQ(store.GetString(c.key, "d"), c.asString);
  }
  store.SetFloat("i", 1.5f);  // a write changes the type
  EXPECT_EQ(store.GetInt("i", -1), -1);
  EXPECT_EQ(store.GetFloat("i"), 1.5f);
}

TEST_F(PrefStoreTest, SavedValuesSurviveSigkill) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefStore store(file());
    store.SetInt("framed", 1);
    store.EndFrame();  // a frame's commit is kept too, though not synced
    store.SetInt("level", 42);
    store.SetString("skin", "gold");
    bool saved = store.Save();
    store.SetInt("unsaved", 1);  // never committed: lost with the process
    if (saved) ::kill(::getpid(), SIGKILL);
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child did not save";
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  PrefStore store(file());
  EXPECT_TRUE(store.healthy());
  EXPECT_EQ(store.GetInt("level"), 42);
  EXPECT_EQ(store.GetInt("framed"), 1);
  EXPECT_EQ(store.GetString("skin"), "gold");
  EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(PrefStoreTest, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
  // A file that is not a database at all, and a database with a damaged page.
  { std::ofstream(file()) << "this is not a database, just some text that got here"; }
  {
    PrefStore store(file());
    EXPECT_TRUE(store.healthy());
    EXPECT_EQ(store.GetInt("level", 1), 1);
    EXPECT_EQ(ErrorsMentioning(file().string()), 1);
    store.SetInt("level", 2);
  }
  int asides = 0;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) ++asides;
  EXPECT_EQ(asides, 1);
  PrefStore store(file());
  EXPECT_EQ(store.GetInt("level"), 2);
}

TEST_F(PrefStoreTest, DamagedDatabasePagesAreDetected) {
  {
    PrefStore store(file());
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    store.Save();
  }
  {
    // Fold the log into the main file, then scribble over a page in its middle.
    std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f);
    f.seekp(0, std::ios::end);
    auto size = static_cast<long>(f.tellp());
    ASSERT_GT(size, 8192);
    f.seekp(size / 2);
    std::string junk(4096, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  Log::ClearHistory();
  PrefStore store(file());
  EXPECT_TRUE(store.healthy());
  EXPECT_EQ(ErrorsMentioning("corrupt"), 1);
  EXPECT_TRUE(store.All().empty());
}

TEST_F(PrefStoreTest, UnwritableLocationKeepsValuesAndReportsEveryFailedCommit) {
  std::ofstream(dir_ / "plainfile") << "x";
  fs::path bad = dir_ / "plainfile" / "prefs.db";
  PrefStore store(bad);
  EXPECT_FALSE(store.healthy());
  store.SetInt("coins", 500);
  EXPECT_EQ(store.GetInt("coins"), 500);
  Log::ClearHistory();
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ErrorsMentioning(bad.string()), 2);
  EXPECT_TRUE(store.pending());

  // Once the location can be written, the kept writes land.
  fs::remove(dir_ / "plainfile");
  fs::create_directories(dir_ / "plainfile");
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.healthy());
  EXPECT_FALSE(store.pending());
  PrefStore reopened(bad);
  EXPECT_EQ(reopened.GetInt("coins"), 500);
}

// The web page copies the store to the browser's storage after each frame whose commit reached
// the file: frames without writes, and commits that failed, must not count.
TEST_F(PrefStoreTest, CommitCountFollowsOnlyWritesThatReachedTheFile) {
  PrefStore store(file());
  auto before = store.commitCount();
  store.EndFrame();
  EXPECT_EQ(store.commitCount(), before) << "a frame without writes commits nothing";
  store.SetInt("level", 3);
  store.SetString("name", "x");
  store.EndFrame();
  EXPECT_EQ(store.commitCount(), before + 1) << "one frame's writes are one commit";
  store.DeleteKey("name");
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.commitCount(), before + 2);

  std::ofstream(dir_ / "plainfile") << "x";
  PrefStore unwritable(dir_ / "plainfile" / "prefs.db");
  unwritable.SetInt("coins", 500);
  EXPECT_FALSE(unwritable.Save());
  unwritable.EndFrame();
  EXPECT_EQ(unwritable.commitCount(), 0u);
}

TEST_F(PrefStoreTest, FacadeUsesTheCurrentStore) {
  PrefStore::SetCurrent(nullptr);
  EXPECT_EQ(Prefs::GetInt("level", 1), 1);
  EXPECT_EQ(Prefs::GetString("s", "d"), "d");
  Prefs::SetInt("level", 5);
  Prefs::SetString("s", "v");
  EXPECT_EQ(ErrorsMentioning("\"level\" was not written"), 1);
  EXPECT_EQ(ErrorsMentioning("\"s\" was not written"), 1);
  {
    PrefStore store(file());
    PrefStore::SetCurrent(&store);
    Prefs::SetInt("level", 5);
    Prefs::SetFloat("f", 1.25f);
    Prefs::Save();
    EXPECT_FALSE(store.pending());
    EXPECT_EQ(Prefs::GetInt("level"), 5);
    EXPECT_TRUE(Prefs::HasKey("f"));
    Prefs::DeleteKey("f");
    EXPECT_FALSE(Prefs::HasKey("f"));
  }
  EXPECT_EQ(PrefStore::current(), nullptr);  // a destroyed store leaves the slot
}

}  // namespace
}  // namespace ampere
