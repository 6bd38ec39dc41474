#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace ampere {
namespace {

namespace fs = std::filesystem;

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    // The log history is shared by the whole process, so lines from an earlier test would spoil
    // the counts in this one.
    Log::ClearHistory();
    // The process id and the test name keep test processes that run side by side out of each
    // other's files.
    dir_ = fs::temp_directory_path() / ("ampere-prefs-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a folder with the same name behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static int ErrorsMentioning(const std::string& text) {
    int n = 0;
    // Counts lines, not occurrences: a line that holds the text twice still counts once.
    for (const auto& line : Log::History())
      if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
    return n;
  }

  fs::path file() const { return dir_ / "prefs.db"; }
  fs::path dir_;
};

TEST_F(PrefStoreTest, ValuesSurviveReopenAndDeletionsToo) {
  // The length is given because the text has a zero byte inside; without it the string would end
  // after "a". All four bytes have to come back.
  const std::string binary("a\0b\xff", 4);
  {
    PrefStore store(file());
    store.SetInt("level", 12);
    store.SetInt("coins", -7);
    store.SetFloat("fillVal", 0.35f);
    // The quote would end a literal if the value were pasted into an SQL statement. It has to come
    // back as plain text, with the table still there.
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
  // The keys are expected in sorted order, not in the order they were written.
  EXPECT_EQ(keys, (std::vector<std::string>{"blob", "coins", "fillVal", "level", "name"}));

  store.DeleteAll();
  store.SetInt("after", 1);  // a write after DeleteAll in the same commit survives it
  store.EndFrame();
  // Opened while the first store is still alive, so what it finds was committed by EndFrame and
  // not by the destructor.
  PrefStore again(file());
  ASSERT_EQ(again.All().size(), 1u);
  EXPECT_EQ(again.GetInt("after"), 1);
}

// Raw rows as another tool (or an older build) might have left them in the file.
void WriteRows(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper but not from the test that called it.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  // err stays null when the statement succeeds, and sqlite3_free accepts null.
  sqlite3_free(err);
  sqlite3_close(db);
}

TEST_F(PrefStoreTest, NumbersReadAcrossNumericTypesAndOtherValuesStayUntouched) {
  { PrefStore store(file()); }
  WriteRows(file(),
            "INSERT INTO prefs VALUES ('i', 0, 3, NULL, NULL), ('f', 1, NULL, 4.0, NULL),"
            " ('half', 1, NULL, 2.75, NULL), ('s', 2, NULL, NULL, CAST('7' AS BLOB)),"
            " ('sf', 2, NULL, NULL, CAST('5.5' AS BLOB)), ('word', 2, NULL, NULL, CAST('seven' AS BLOB)),"
            " ('realint', 0, 9.5, NULL, NULL),"
            " ('huge', 1, NULL, 1e300, NULL), (CAST('level' || char(0) || 'x' AS BLOB), 0, 99, NULL, NULL),"
            " ('level', 0, 3, NULL, NULL), ('nulli', 0, NULL, NULL, NULL), ('nullf', 1, NULL, NULL, NULL)");
  PrefStore store(file());
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  };
  for (const Case& c :
       {Case{"i", 3, 3.f, "d"}, Case{"f", 4, 4.f, "d"}, Case{"half", 2, 2.75f, "d"}, Case{"s", 7, 7.f, "7"},
        Case{"sf", 5, 5.5f, "5.5"}, Case{"word", -1, -1.f, "seven"}, Case{"realint", 9, 9.5f, "d"},
        Case{"huge", INT_MAX, FLT_MAX, "d"}, Case{"level", 3, 3.f, "d"}, Case{"nulli", -1, -1.f, "d"},
        Case{"nullf", -1, -1.f, "d"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(store.GetFloat(c.key, -1.f), c.asFloat);
    EXPECT_EQ(store.GetString(c.key, "d"), c.asString);
  }
  // Each unreadable value is reported once by its key, and a save leaves it as it was.
  for (const char* key : {"\"word\"", "\"nulli\"", "\"nullf\""}) {
    int warnings = 0;
    for (const auto& line : Log::History())
      if (line.level == LogLevel::Warning && line.text.find(key) != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1) << key;
  }
  store.SetInt("other", 1);
  EXPECT_TRUE(store.Save());
  PrefStore again(file());
  EXPECT_EQ(again.GetString("word"), "seven");
  EXPECT_EQ(again.GetInt(std::string("level\0x", 7)), 99);
  EXPECT_EQ(again.GetInt("level"), 3);
  EXPECT_EQ(again.GetInt("nulli", -1), -1);

  store.SetFloat("i", 1.5f);  // a write changes the type
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetFloat("i"), 1.5f);
}

TEST_F(PrefStoreTest, AStoreHeldByAnotherProcessIsNeverWrittenOver) {
  {
    PrefStore store(file());
    store.SetInt("level", 3);
    store.SetInt("coins", 1500);
    ASSERT_TRUE(store.Save());
  }
  // Another connection holds an exclusive lock past the busy timeout.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode keeps
  // them out too. The UPDATE writes each value back as it was, so the stored 3 does not change.
  ASSERT_EQ(sqlite3_exec(holder,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM prefs;"
                         " UPDATE prefs SET ival = ival WHERE key = 'level'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    PrefStore store(file());
    EXPECT_FALSE(store.healthy());
    EXPECT_EQ(ErrorsMentioning("writes nothing to it until it has been read"), 1);
    // This run starts from defaults: a win from level 1, a new key, and a reset.
    EXPECT_EQ(store.GetInt("level", 1), 1);
    store.SetInt("level", 2);
    store.SetInt("coins", 500);
    store.SetInt("soundon", 1);
    // The lock is still held, so this commit has to fail, and the values must stay in memory for a
    // later one.
    EXPECT_FALSE(store.Save());
    store.EndFrame();

    // COMMIT is not enough to free the file: in exclusive locking mode the connection keeps its
    // lock until it is closed.
    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    // The next commit reads the file first: stored keys keep their values, new keys land.
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.healthy());
    // Levels 2 and 500 coins were set without knowledge of the stored values, so the stored 3 and
    // 1500 win. "soundon" was not in the file and is therefore added.
    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_EQ(store.GetInt("coins"), 1500);
    EXPECT_EQ(store.GetInt("soundon"), 1);
    store.SetInt("level", 4);  // from now on writes are ordinary
  }
  PrefStore store(file());
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_EQ(store.GetInt("coins"), 1500);
  EXPECT_EQ(store.GetInt("soundon"), 1);
}

TEST_F(PrefStoreTest, ADatabaseThatIsNotOurStoreIsMovedAside) {
  // The layouts differ from the store's table in one way each: other columns, a view in place of a
  // table, no sval column, and an extra column that may not be null. The last would still read
  // well, but an insert that does not name owner would fail.
  const char* layouts[] = {
      "CREATE TABLE prefs (name TEXT, value TEXT)",
      "CREATE TABLE data (k, v); CREATE VIEW prefs AS SELECT k AS key, 0 AS type, v AS ival, 0 AS fval,"
      " NULL AS sval FROM data",
      "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, ival INTEGER, fval REAL)",
      "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, ival INTEGER, fval REAL, sval BLOB,"
      " owner TEXT NOT NULL)",
  };
  for (const char* layout : layouts) {
    SCOPED_TRACE(layout);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteRows(file(), layout);
    Log::ClearHistory();
    {
      PrefStore store(file());
      EXPECT_TRUE(store.healthy());
      // The old file is kept under another name, and the store goes on healthy with a new one.
      EXPECT_EQ(ErrorsMentioning("moved it to"), 1);
      store.SetInt("level", 5);
      EXPECT_TRUE(store.Save());
    }
    PrefStore store(file());
    EXPECT_EQ(store.GetInt("level"), 5);
  }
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
  EXPECT_EQ(ErrorsMentioning("is not its own"), 0);  // the log left by the kill was the store's
}

// Counts the rows of the store's table, as another tool sees them.
int RowCount(const fs::path& file) {
  sqlite3* db = nullptr;
  int n = -1;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK)
    sqlite3_exec(
        db, "SELECT count(*) FROM prefs",
        [](void* out, int, char** v, char**) {
          *static_cast<int*>(out) = std::atoi(v[0]);
          return 0;
        },
        &n, nullptr);
  sqlite3_close(db);
  return n;
}

TEST_F(PrefStoreTest, ATableThatLostItsKeyConstraintIsRebuiltWithOneRowPerKey) {
  struct Case {
    const char* layout;
    const char* rows;
  } cases[] = {
      {"CREATE TABLE prefs (key TEXT, type INTEGER, ival INTEGER, fval REAL, sval BLOB)",
       "INSERT INTO prefs VALUES ('level', 0, 3, NULL, NULL), ('coins', 0, 10, NULL, NULL),"
       " ('level', 0, 5, NULL, NULL), (NULL, 0, 1, NULL, NULL)"},
      // Unique, but "Level" would replace "level".
      {"CREATE TABLE prefs (key TEXT UNIQUE COLLATE NOCASE, type INTEGER, ival INTEGER, fval REAL, sval "
       "BLOB)",
       "INSERT INTO prefs VALUES ('level', 0, 5, NULL, NULL), ('coins', 0, 10, NULL, NULL)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteRows(file(), (std::string(c.layout) + "; " + c.rows).c_str());
    Log::ClearHistory();
    for (int run = 0; run < 3; ++run) {
      PrefStore store(file());
      EXPECT_TRUE(store.healthy());
      EXPECT_EQ(store.GetInt("level"), 5);
      EXPECT_EQ(store.GetInt("coins"), 10);
      store.SetInt("level", 5);
      store.SetInt("Level", 7);
      EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(ErrorsMentioning("rebuilt it keeping each key's latest value"), 1);
    EXPECT_EQ(RowCount(file()), 3);
    PrefStore store(file());
    EXPECT_EQ(store.GetInt("Level"), 7);
  }
}

// A database created in UTF-16 keeps its text so underneath: keys must still match.
TEST_F(PrefStoreTest, AUtf16StoreIsReadAndWrittenLikeAnyOther) {
  WriteRows(
      file(),
      "PRAGMA encoding = 'UTF-16le';"
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL,"
      " sval BLOB);"
      "INSERT INTO prefs VALUES ('level', 0, 7, NULL, NULL), ('skin', 2, NULL, NULL, 'gold'),"
      " ('caf\xc3\xa9', 0, 2, NULL, NULL)");
  {
    PrefStore store(file());
    EXPECT_EQ(store.GetInt("level"), 7);
    EXPECT_EQ(store.GetString("skin"), "gold");
    EXPECT_EQ(store.GetInt("caf\xc3\xa9"), 2);
    store.SetInt("level", 8);
  }
  PrefStore store(file());
  EXPECT_EQ(store.GetInt("level"), 8);
  EXPECT_EQ(store.All().size(), 3u);
  EXPECT_EQ(RowCount(file()), 3);
}

// Another process holds the write lock: neither a frame nor an explicit save waits for it, and
// the changes land, synced, on a later frame once it is gone.
TEST_F(PrefStoreTest, AHeldLockNeverStallsASave) {
  PrefStore store(file());
  store.SetInt("level", 3);
  ASSERT_TRUE(store.Save());
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Released half a second from now: a save that waited for the lock would get it and succeed.
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  });
  store.SetInt("level", 4);
  EXPECT_FALSE(store.Save());
  store.EndFrame();
  EXPECT_TRUE(store.pending());
  release.join();
  sqlite3_close(holder);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the frame loop retries once a second
  store.EndFrame();
  EXPECT_FALSE(store.pending());
  EXPECT_TRUE(store.healthy());
  PrefStore again(file());
  EXPECT_EQ(again.GetInt("level"), 4);
}

// Another database's write-ahead log beside ours must not be replayed into it.
TEST_F(PrefStoreTest, AForeignWriteAheadLogIsSetAsideUnread) {
  {
    PrefStore store(file());
    store.SetInt("coins", 100);
  }
  // The other database's log, left by a connection that never checkpoints it.
  fs::path other = dir_ / "other";
  fs::create_directories(other);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((other / "prefs.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                         " ival INTEGER, fval REAL, sval BLOB);"
                         "INSERT INTO prefs VALUES ('coins', 0, 999999, NULL, NULL)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  fs::copy_file(other / "prefs.db-wal", dir_ / "prefs.db-wal");
  sqlite3_close(db);

  {
    PrefStore store(file());
    EXPECT_EQ(store.GetInt("coins"), 100);
    EXPECT_EQ(ErrorsMentioning("is not its own"), 1);
    store.SetInt("coins", 150);
  }
  int asides = 0;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().rfind("prefs.db-wal.foreign-", 0) == 0) ++asides;
  EXPECT_EQ(asides, 1);
  PrefStore store(file());
  EXPECT_EQ(store.GetInt("coins"), 150);
  EXPECT_EQ(ErrorsMentioning("is not its own"), 1);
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
  PrefStore store(file());
  EXPECT_EQ(store.GetInt("level"), 2);
  // A second corruption right away keeps both moved-aside copies.
  { std::ofstream(file(), std::ios::trunc) << "broken again"; }
  { PrefStore broken(file()); }
  // Two copies show that the second move did not overwrite the first, though both happen within
  // moments. Moved log files share the prefix and are left out of the count.
  int asides = 0;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0 &&
        e.path().filename().string().find("-wal") == std::string::npos)
      ++asides;
  EXPECT_EQ(asides, 2);
}

TEST_F(PrefStoreTest, DamagedDatabasePagesAreDetected) {
  {
    PrefStore store(file());
    // 400 values of 200 bytes make about 80000 bytes, enough for many pages, so the middle of the
    // file is well away from its start.
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    store.Save();
  }
  {
    // Fold the log into the main file, then scribble over a page in its middle.
    std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f);
    f.seekp(0, std::ios::end);
    auto size = static_cast<long>(f.tellp());
    // Above 8192 bytes, the 4096 bytes written at the middle end inside the file and do not make
    // it longer. The SQLite header at the start also stays whole, so the file still looks like a
    // database and the damage has to be found in its pages.
    ASSERT_GT(size, 8192);
    f.seekp(size / 2);
    std::string junk(4096, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  Log::ClearHistory();
  PrefStore store(file());
  EXPECT_TRUE(store.healthy());
  EXPECT_EQ(ErrorsMentioning("corrupt"), 1);
  // The fresh store starts empty; values from undamaged pages are not carried over.
  EXPECT_TRUE(store.All().empty());
}

// Root passes every permission check; while one of these lives, this thread does not, so a
// write-protected file is write-protected for the test too (a no-op for other users).
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    ::syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    // The permitted set is left as it is, which is what allows the destructor to raise the
    // effective bit again. Version 3 of the call uses two 32-bit halves, and this capability is in
    // the first.
    reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    ::syscall(SYS_capset, &header_, reduced);
  }
  ~WithoutPermissionOverride() { ::syscall(SYS_capset, &header_, saved_); }

 private:
  // Process id 0 means the calling thread, so other threads keep their rights.
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};

TEST_F(PrefStoreTest, AWriteProtectedStoreIsReadAndItsProgressNeverLost) {
  struct Case {
    const char* what;
    // Picks the path to protect from the folder and the file; lambdas without captures convert to
    // this pointer type.
    fs::path (*protectedPath)(const fs::path& dir, const fs::path& file);
    fs::perms perms;
  };
  // Protecting the folder stops writes as well, even with a writable file, because SQLite has to
  // create its journal or log files beside the database.
  const Case cases[] = {
      {"write-protected file", [](const fs::path&, const fs::path& f) { return f; }, fs::perms(0444)},
      {"write-protected folder", [](const fs::path& d, const fs::path&) { return d; }, fs::perms(0555)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      PrefStore store(file());
      store.SetInt("level", 5);
      store.SetInt("coins", 300);
      ASSERT_TRUE(store.Save());
    }
    fs::path target = c.protectedPath(dir_, file());
    // Read before the change, so that the exact rights can be put back later; the next round could
    // not empty a folder that was still protected.
    fs::perms before = fs::status(target).permissions();
    WithoutPermissionOverride unprivileged;
    fs::permissions(target, c.perms);
    Log::ClearHistory();
    {
      // The player goes on from level 5, with a loud line; a win this run is kept in memory.
      PrefStore store(file());
      EXPECT_EQ(store.GetInt("level", 1), 5);
      EXPECT_EQ(store.GetInt("coins"), 300);
      EXPECT_FALSE(store.healthy());
      EXPECT_EQ(ErrorsMentioning("can be read but not written"), 1);
      store.SetInt("level", 6);
      EXPECT_FALSE(store.Save());
      EXPECT_EQ(store.GetInt("level"), 6);
    }
    // Checked after the inner block because the destructor makes the last attempt to save and
    // reports the loss.
    EXPECT_EQ(ErrorsMentioning("could not be saved to " + file().string() + " and are LOST"), 1);
    {
      // Nothing was written over; once it can be written again, the kept changes land.
      PrefStore store(file());
      // Still 5: the 6 of the previous store was in memory and ended with it.
      EXPECT_EQ(store.GetInt("level", 1), 5);
      store.SetInt("level", 6);
      store.SetInt("soundon", 1);
      // The rights come back while the store is open, so the Save below has to try the file again
      // and not rely on its earlier failure.
      fs::permissions(target, before);
      EXPECT_TRUE(store.Save());
      EXPECT_TRUE(store.healthy());
    }
    PrefStore reopened(file());
    // Here the new value wins, unlike with the locked file, because this store had read level 5
    // before it set 6.
    EXPECT_EQ(reopened.GetInt("level"), 6);
    EXPECT_EQ(reopened.GetInt("coins"), 300);
    EXPECT_EQ(reopened.GetInt("soundon"), 1);
  }
}

TEST_F(PrefStoreTest, UnwritableLocationKeepsValuesAndReportsEveryFailedCommit) {
  std::ofstream(dir_ / "plainfile") << "x";
  // A path below a regular file cannot be created by any user, root included, so no change of
  // rights is needed here.
  fs::path bad = dir_ / "plainfile" / "prefs.db";
  PrefStore store(bad);
  EXPECT_FALSE(store.healthy());
  store.SetInt("coins", 500);
  EXPECT_EQ(store.GetInt("coins"), 500);
  // Drops the error from opening the store, so that the two failed saves below account for the two
  // lines.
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
  // Counts are compared with this starting value, so the test does not depend on whether opening
  // the store commits something.
  auto before = store.commitCount();
  store.EndFrame();
  EXPECT_EQ(store.commitCount(), before) << "a frame without writes commits nothing";
  store.SetInt("level", 3);
  store.SetString("name", "x");
  store.EndFrame();
  EXPECT_EQ(store.commitCount(), before + 1) << "one frame's writes are one commit";
  store.DeleteKey("name");
  EXPECT_TRUE(store.Save());
  // A deletion counts as a write, so this commit adds one as well.
  EXPECT_EQ(store.commitCount(), before + 2);

  std::ofstream(dir_ / "plainfile") << "x";
  PrefStore unwritable(dir_ / "plainfile" / "prefs.db");
  unwritable.SetInt("coins", 500);
  EXPECT_FALSE(unwritable.Save());
  unwritable.EndFrame();
  // Neither the failed Save nor the failed EndFrame may count, although the write is still
  // waiting.
  EXPECT_EQ(unwritable.commitCount(), 0u);
}

TEST_F(PrefStoreTest, FacadeUsesTheCurrentStore) {
  // Without a current store the getters return the caller's default, and each write is dropped
  // with an error that names its key.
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
    // Nothing is pending after Prefs::Save, so the save reached this store and was committed.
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
