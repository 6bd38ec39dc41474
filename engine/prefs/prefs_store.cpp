#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace ampere {
namespace {

std::atomic<PrefStore*> g_current{nullptr};
std::atomic<unsigned long long> g_nextSerial{1};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " ival INTEGER, fval REAL, sval BLOB)";

int TypeCode(PrefType type) {
  switch (type) {
    case PrefType::Int: return 0;
    case PrefType::Float: return 1;
    case PrefType::String: return 2;
  }
  return 0;
}

std::optional<PrefType> TypeFromCode(long long code) {
  switch (code) {
    case 0: return PrefType::Int;
    case 1: return PrefType::Float;
    case 2: return PrefType::String;
  }
  return std::nullopt;
}

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Failures that say nothing about the file's contents: another process holds the lock, the disk
// is full or the location cannot be reached. Anything else while setting up is a wrong file.
bool TransientFailure(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL: return true;
  }
  return false;
}

// The store's own table: a table (not a view) holding our five columns, and no other column a
// write of ours would fail on.
bool SchemaMatches(sqlite3* db) {
  {
    Statement kind(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
    if (!kind.ok() || sqlite3_step(kind.get()) != SQLITE_ROW) return false;
    const unsigned char* text = sqlite3_column_text(kind.get(), 0);
    if (!text || std::string(reinterpret_cast<const char*>(text)) != "table") return false;
  }
  Statement columns(db, "PRAGMA table_info(prefs)");
  if (!columns.ok()) return false;
  int ours = 0;
  while (sqlite3_step(columns.get()) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(columns.get(), 1);
    std::string column = name ? reinterpret_cast<const char*>(name) : "";
    if (column == "key" || column == "type" || column == "ival" || column == "fval" || column == "sval") {
      ++ours;
    } else if (sqlite3_column_int(columns.get(), 3) != 0 &&
               sqlite3_column_type(columns.get(), 4) == SQLITE_NULL) {
      return false;  // NOT NULL without a default: every insert of ours would fail
    }
  }
  return ours == 5;
}

// Whether the table keeps one row per key: a unique index (the primary key's, or another) on the
// key column alone, comparing bytes. Without one every INSERT OR REPLACE adds a row.
bool KeyIsUnique(sqlite3* db) {
  Statement indexes(db, "SELECT name FROM pragma_index_list('prefs') WHERE \"unique\" AND NOT partial");
  if (!indexes.ok()) return false;
  while (sqlite3_step(indexes.get()) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(indexes.get(), 0);
    Statement columns(db, "SELECT name, coll FROM pragma_index_xinfo(?1) WHERE key");
    if (!name || !columns.ok()) continue;
    sqlite3_bind_text(columns.get(), 1, reinterpret_cast<const char*>(name), -1, SQLITE_TRANSIENT);
    int count = 0;
    bool ours = false;
    while (sqlite3_step(columns.get()) == SQLITE_ROW) {
      ++count;
      const unsigned char* column = sqlite3_column_text(columns.get(), 0);
      const unsigned char* coll = sqlite3_column_text(columns.get(), 1);
      ours = column && coll && std::string(reinterpret_cast<const char*>(column)) == "key" &&
             std::string(reinterpret_cast<const char*>(coll)) == "BINARY";
    }
    if (count == 1 && ours) return true;
  }
  return false;
}

// Rebuilds a table that lost its key constraint, keeping each key's latest row (the highest rowid:
// every write of ours appended one). Rows with no key are dropped.
// On failure `code` and `why` say what SQLite said (the rollback would clear them).
bool RebuildWithUniqueKeys(sqlite3* db, int& code, std::string& why) {
  std::string sql = std::string("BEGIN IMMEDIATE; DROP TABLE IF EXISTS prefs_rebuilt; ") + kSchema;
  auto at = sql.find("prefs (");
  sql.replace(at, 5, "prefs_rebuilt");
  sql +=
      "; INSERT OR REPLACE INTO prefs_rebuilt (key, type, ival, fval, sval)"
      " SELECT key, type, ival, fval, sval FROM prefs WHERE key IS NOT NULL ORDER BY rowid;"
      " DROP TABLE prefs; ALTER TABLE prefs_rebuilt RENAME TO prefs; COMMIT";
  if (Exec(db, sql.c_str())) return true;
  code = sqlite3_errcode(db);
  why = sqlite3_errmsg(db);
  if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return false;
}

uint32_t Be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The first `n` bytes of a file, or fewer when it is shorter or missing.
std::string Head(const std::filesystem::path& file, size_t n) {
  std::string bytes(n, '\0');
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return {};
  bytes.resize(std::fread(bytes.data(), 1, n, f));
  std::fclose(f);
  return bytes;
}

// Why the write-ahead log beside `db` was not written beside it, or "" when it may be replayed.
// Ours always has the shared-memory index beside it (SQLite removes the log before the index),
// and the index holds the salts of the log's header; another database's log (copied in, left by
// a restore) does not match, so replaying it would put another database's pages into ours. An
// index never initialised (SQLite rebuilds it) says nothing; nor does a missing one where the
// library locks exclusively by default (the web build), which keeps its index in memory.
std::string ForeignWal(const std::filesystem::path& db) {
  std::filesystem::path walFile = db, shmFile = db;
  walFile += "-wal";
  shmFile += "-shm";
  std::string wal = Head(walFile, 32);
  if (wal.size() < 32) return "";
  auto w = reinterpret_cast<const unsigned char*>(wal.data());
  if (Be32(w) != 0x377f0682 && Be32(w) != 0x377f0683) return "";  // SQLite ignores such a log
  std::string header = Head(db, 100);
  if (header.size() == 100) {
    auto h = reinterpret_cast<const unsigned char*>(header.data());
    uint32_t pageSize = (uint32_t(h[16]) << 8) | h[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize != Be32(w + 8)) return "its page size differs from the store's";
  }
  std::string shm = Head(shmFile, 136);
  if (shm.size() < 136) {
    if (sqlite3_compileoption_used("DEFAULT_LOCKING_MODE=1")) return "";
    return "no index of it lies beside the store";
  }
  bool initialised = shm[12] == 1 && shm.compare(0, 48, shm, 48, 48) == 0;
  if (initialised && shm.compare(32, 8, wal, 16, 8) != 0)
    return "its salts are not the ones the store's index holds";
  return "";
}

// A stored number's value, whatever numeric type or numeric text it was stored as.
std::optional<double> AsNumber(const PrefEntry& e) {
  if (e.null) return std::nullopt;
  switch (e.type) {
    case PrefType::Int: return static_cast<double>(e.intValue);
    case PrefType::Float: return e.floatValue;
    case PrefType::String: {
      const std::string& t = e.stringValue;
      if (t.empty() || t.size() > 64 || t.find('\0') != std::string::npos) return std::nullopt;
      char* end = nullptr;
      double v = std::strtod(t.c_str(), &end);
      while (end && *end == ' ') ++end;
      if (end == t.c_str() || *end != '\0' || std::isspace(static_cast<unsigned char>(t[0])))
        return std::nullopt;
      return v;
    }
  }
  return std::nullopt;
}

}  // namespace

struct PrefStore::Impl {
  std::filesystem::path file;
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  bool fullSync = false;
  unsigned long long serial = g_nextSerial.fetch_add(1);
  mutable std::mutex mutex;
  std::map<std::string, PrefEntry> values;
  // Writes not yet committed: an entry to write, or nullopt for a deletion.
  std::map<std::string, std::optional<PrefEntry>> pending;
  bool pendingDeleteAll = false;
  bool durableOwed = false;  // an explicit save failed: the next commit that lands is synced
  bool healthy = true;
  // False until the file's values have been read. Until then nothing is written to it: a store
  // that could not be read (held by another process, say) must never be overwritten by the
  // defaults this run started from.
  bool loaded = false;
  bool reportedUnread = false;
  mutable std::set<std::string> warnedKeys;  // keys whose unreadable value was reported already
  unsigned long long commits = 0;
  std::chrono::steady_clock::time_point lastFailedCommit{};

  ~Impl() { Close(); }
  std::optional<double> NumberOf(const std::string& key) const;

  void Close() {
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    put = del = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  std::string DbError() const { return db ? sqlite3_errmsg(db) : "cannot open the file"; }

  // Opens the file and checks it. Returns false when the file cannot be opened or written; sets
  // `corrupt` when it opened but is not a sound database.
  bool OpenDb(bool& corrupt, int busyMs = 2000) {
    corrupt = false;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    SetAsideForeignWal();
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      lastOpenError = sqlite3_errstr(rc);
      lastOpenCode = rc & 0xff;
      Close();
      return false;
    }
    // SQLite quietly opens a write-protected file read-only: every later commit would fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
      lastOpenError = "the file is read-only";
      lastOpenCode = SQLITE_READONLY;
      Close();
      return false;
    }
    sqlite3_busy_timeout(db, busyMs);
    {
      Statement check(db, "PRAGMA quick_check");
      int step = check.ok() ? sqlite3_step(check.get()) : sqlite3_errcode(db);
      if (step != SQLITE_ROW) {
        int code = sqlite3_errcode(db) & 0xff;
        lastOpenError = DbError();
        lastOpenCode = code;
        corrupt = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        Close();
        return false;
      }
      const unsigned char* text = sqlite3_column_text(check.get(), 0);
      if (!text || std::string(reinterpret_cast<const char*>(text)) != "ok") {
        corrupt = true;
        Close();
        return false;
      }
    }
    // WAL: a commit is one append to the log, kept when the process dies. Frame commits do not
    // sync it (a frame's fsync would stall the main thread); explicit saves do (SetSync).
    fullSync = false;
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=NORMAL") ||
        !Exec(db, kSchema) || !SchemaMatches(db) || !OneRowPerKey() ||
        sqlite3_prepare_v2(
            db, "INSERT OR REPLACE INTO prefs (key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)", -1,
            &put, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) != SQLITE_OK) {
      // Another table layout, a view in the table's place, a missing column: the file is a sound
      // database but not our store, so no win could ever be saved to it.
      int code = rebuildCode != SQLITE_OK ? rebuildCode : sqlite3_errcode(db);
      lastOpenError = rebuildCode != SQLITE_OK ? rebuildError : DbError();
      lastOpenCode = code & 0xff;
      corrupt = !TransientFailure(code);
      rebuildCode = SQLITE_OK;
      Close();
      return false;
    }
    return true;
  }
  int rebuildCode = SQLITE_OK;  // why the last rebuild of the table failed
  std::string rebuildError;

  // A table without its key constraint gains a row per write: rebuilt with it, loudly.
  bool OneRowPerKey() {
    if (KeyIsUnique(db)) return true;
    int code = SQLITE_OK;
    std::string why;
    if (!RebuildWithUniqueKeys(db, code, why)) {
      rebuildCode = code;
      rebuildError = why;
      return false;
    }
    Log::Error(Str("PrefStore: the table in ", file.string(),
                   " did not keep one row per key; rebuilt it keeping each key's latest value"));
    return true;
  }

  void SetAsideForeignWal() {
    std::string why = ForeignWal(file);
    if (why.empty()) return;
    long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::filesystem::path wal = file, shm = file, aside = file;
    wal += "-wal";
    shm += "-shm";
    aside += "-wal.foreign-" + std::to_string(now);
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
      aside = file;
      aside += "-wal.foreign-" + std::to_string(now) + "-" + std::to_string(n);
    }
    std::filesystem::rename(wal, aside, ec);
    if (ec) {
      Log::Error(Str("PrefStore: the write-ahead log beside ", file.string(), " is not its own (", why,
                     ") and could not be moved aside: ", ec.message()));
      return;
    }
    std::filesystem::remove(shm, ec);
    Log::Error(Str("PrefStore: the write-ahead log beside ", file.string(), " is not its own (", why,
                   "); moved it to ", aside.string(), " without replaying it"));
  }

  void MoveAside() {
    long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::error_code ec;
    // Two corruptions in the same second must not share a name: the second would replace the first.
    std::filesystem::path aside = file;
    aside += ".corrupt-" + std::to_string(now);
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
      aside = file;
      aside += ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
      Log::Error(
          Str("PrefStore: could not move the corrupt store ", file.string(), " aside: ", ec.message()));
      std::filesystem::remove(file, ec);
    }
    // The journal files belong to the broken database; keep the log with it, drop the index.
    for (const char* suffix : {"-wal", "-journal"}) {
      std::filesystem::path side = file;
      side += suffix;
      if (std::filesystem::exists(side, ec)) {
        std::filesystem::path sideAside = aside;
        sideAside += suffix;
        std::filesystem::rename(side, sideAside, ec);
      }
    }
    std::filesystem::path shm = file;
    shm += "-shm";
    std::filesystem::remove(shm, ec);
    Log::Error(Str("PrefStore: the preference store ", file.string(), " is corrupt; moved it to ",
                   aside.string(), " and started a fresh store with defaults"));
  }

  void Open() {
    if (TryLoad(2000)) return;
    reportedUnread = true;
    healthy = false;
    Log::Error(Str("PrefStore: cannot open the preference store ", file.string(), " (", openError,
                   "); this run starts from defaults and writes nothing to it until it has been read;"
                   " retrying every second"));
  }

  std::string openError;

  // Reads a file that cannot be opened for writing (a write-protected file or folder), so the
  // player goes on from their progress; what the run changes stays in memory until it can be
  // written. With no write-ahead log waiting beside it, the file is read as an unchanging file:
  // exact, and it leaves no side files (they would be created write-protected and keep the store
  // unwritable once the file is writable again). Never while another process holds the lock.
  bool LoadReadOnly(std::map<std::string, PrefEntry>& out) {
    if (lastOpenCode != SQLITE_READONLY && lastOpenCode != SQLITE_CANTOPEN && lastOpenCode != SQLITE_PERM)
      return false;
    auto attempt = [&](const std::string& name, int flags) {
      out.clear();
      bool ok = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | flags, nullptr) == SQLITE_OK;
      if (ok) {
        sqlite3_busy_timeout(db, 0);
        ok = Load(out, false);
      }
      Close();
      return ok;
    };
    std::error_code ec;
    std::filesystem::path wal = file;
    wal += "-wal";
    if (std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0)
      return attempt(file.string(), 0);
    std::string uri = "file:";
    for (char c : file.string()) {
      if (c == '%' || c == '?' || c == '#') {
        const char* hex = "0123456789abcdef";
        uri += '%';
        uri += hex[(c >> 4) & 0xf];
        uri += hex[c & 0xf];
      } else {
        uri += c;
      }
    }
    return attempt(uri + "?immutable=1", SQLITE_OPEN_URI);
  }

  // Opens and reads the file (moving a corrupt one aside). On success the stored values are
  // merged under the writes made meanwhile: a key the file holds keeps its stored value, since
  // those writes were made from defaults; writes of other keys are kept.
  // `busyMs`: how long to wait for another process's lock; the retries from the frame loop do
  // not wait, so a held lock never stalls a frame.
  bool TryLoad(int busyMs) {
    bool corrupt = false;
    bool opened = OpenDb(corrupt, busyMs);
    if (!opened && corrupt) {
      MoveAside();
      opened = OpenDb(corrupt, busyMs);
    }
    std::map<std::string, PrefEntry> stored;
    bool readOnly = false;
    if (!opened) {
      openError = DbErrorOfOpen();
      if (corrupt || !LoadReadOnly(stored)) return false;
      readOnly = true;
    } else if (!Load(stored)) {
      Close();
      return false;
    }
    bool late = !values.empty() || !pending.empty() || pendingDeleteAll;
    for (auto it = pending.begin(); it != pending.end();) {
      if (stored.count(it->first)) {
        Log::Warning(Str("PrefStore: kept the stored value of \"", it->first, "\" in ", file.string(),
                         " over a change made before the store could be read"));
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    if (pendingDeleteAll && !stored.empty())
      Log::Warning(
          Str("PrefStore: ignored a reset of ", file.string(), " asked for before it could be read"));
    pendingDeleteAll = false;
    for (auto& [key, e] : stored) values[key] = std::move(e);
    if (late)
      Log::Warning(
          Str("PrefStore: read the preference store ", file.string(), " at last; its values apply from now"));
    loaded = true;
    healthy = !readOnly;
    if (readOnly) {
      lastFailedCommit = std::chrono::steady_clock::now();
      Log::Error(Str("PrefStore: the preference store ", file.string(), " can be read but not written (",
                     openError,
                     "): the progress stored in it is read, but NOTHING this run changes can be "
                     "saved; the changes are kept in memory, written once it can be written (retried every "
                     "second) and LOST at exit otherwise"));
    }
    return true;
  }

  std::string DbErrorOfOpen() const { return lastOpenError.empty() ? "cannot open the file" : lastOpenError; }
  std::string lastOpenError;
  int lastOpenCode = SQLITE_OK;  // the primary result code of the last failed open

  // A column's bytes: a text as UTF-8 whatever the database's encoding (a UTF-16 store's keys are
  // UTF-16 underneath), a blob as it is; nullopt for NULL.
  static std::optional<std::string> Bytes(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
      case SQLITE_NULL: return std::nullopt;
      case SQLITE_BLOB: {
        const void* blob = sqlite3_column_blob(s, column);
        return std::string(static_cast<const char*>(blob),
                           static_cast<size_t>(sqlite3_column_bytes(s, column)));
      }
      default: {
        const unsigned char* text = sqlite3_column_text(s, column);
        if (!text) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(text),
                           static_cast<size_t>(sqlite3_column_bytes(s, column)));
      }
    }
  }

  // `report`: an error line when it cannot be read (not for a read-only attempt after a failed open).
  bool Load(std::map<std::string, PrefEntry>& out, bool report = true) {
    Statement rows(db, "SELECT key, type, ival, fval, sval FROM prefs");
    if (!rows.ok()) {
      lastOpenError = DbError();
      if (report) Log::Error(Str("PrefStore: cannot read ", file.string(), ": ", lastOpenError));
      return false;
    }
    int step;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
      sqlite3_stmt* s = rows.get();
      // The key by its length: a key with a NUL byte in it is its own key, not a prefix's.
      std::optional<std::string> key = Bytes(s, 0);
      auto type = TypeFromCode(sqlite3_column_int64(s, 1));
      if (!key || !type) {
        Log::Warning(Str("PrefStore: skipping a malformed row in ", file.string(), " (left as it is)"));
        continue;
      }
      PrefEntry e{std::move(*key), *type};
      e.intValue = sqlite3_column_int64(s, 2);
      e.floatValue = sqlite3_column_double(s, 3);
      e.null = (e.type == PrefType::Int && sqlite3_column_type(s, 2) == SQLITE_NULL) ||
               (e.type == PrefType::Float && sqlite3_column_type(s, 3) == SQLITE_NULL);
      // An integer row written by another tool with a real or a text in place of the integer.
      if (e.type == PrefType::Int && sqlite3_column_type(s, 2) == SQLITE_FLOAT) {
        e.type = PrefType::Float;
        e.floatValue = sqlite3_column_double(s, 2);
      } else if (e.type == PrefType::Int && sqlite3_column_type(s, 2) == SQLITE_TEXT) {
        e.type = PrefType::String;
        e.stringValue = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        out[e.key] = std::move(e);
        continue;
      }
      if (e.type == PrefType::String) e.stringValue = Bytes(s, 4).value_or("");
      out[e.key] = std::move(e);
    }
    if (step != SQLITE_DONE) {
      lastOpenError = DbError();
      if (report) Log::Error(Str("PrefStore: cannot read ", file.string(), ": ", lastOpenError));
      return false;
    }
    return true;
  }

  bool SetSync(bool full) {
    if (full == fullSync) return true;
    if (!Exec(db, full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL")) return false;
    fullSync = full;
    return true;
  }

  bool WritePending(bool durable) {
    if (!SetSync(durable) || !Exec(db, "BEGIN IMMEDIATE")) {
      Log::Error(Str("PrefStore: could not write the preference store ", file.string(), ": ", DbError(), " (",
                     pending.size(), " changes kept and retried on later frames)"));
      return false;
    }
    bool ok = true;
    if (pendingDeleteAll) ok = Exec(db, "DELETE FROM prefs");
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
      const std::string& key = it->first;
      sqlite3_stmt* s = it->second ? put : del;
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (const auto& e = it->second) {
        sqlite3_bind_int(s, 2, TypeCode(e->type));
        if (e->type == PrefType::Int) sqlite3_bind_int64(s, 3, e->intValue);
        if (e->type == PrefType::Float) sqlite3_bind_double(s, 4, e->floatValue);
        if (e->type == PrefType::String)
          sqlite3_bind_blob(s, 5, e->stringValue.data(), static_cast<int>(e->stringValue.size()),
                            SQLITE_TRANSIENT);
      }
      ok = sqlite3_step(s) == SQLITE_DONE;
      sqlite3_reset(s);
    }
    if (ok && Exec(db, "COMMIT")) return true;
    std::string why = DbError();
    Exec(db, "ROLLBACK");
    Log::Error(Str("PrefStore: could not write the preference store ", file.string(), ": ", why, " (",
                   pending.size(), " changes kept and retried on later frames)"));
    return false;
  }

  // `durable`: synced to the disk, so it also survives power loss (explicit saves); frame
  // commits survive the process dying.
  // `waitMs`: how long to wait for another process's lock (none from a frame).
  bool Commit(bool durable, int waitMs) {
    if (!loaded) {
      if (!TryLoad(waitMs)) {
        // Said at start-up; again on each explicit save, not on every retry from the frame loop.
        if (durable || !reportedUnread)
          Log::Error(Str("PrefStore: the preference store ", file.string(), " has not been read yet (",
                         openError, "); ", pending.size(),
                         " changes kept in memory and nothing written to it"));
        reportedUnread = true;
        healthy = false;
        lastFailedCommit = std::chrono::steady_clock::now();
        if (durable) durableOwed = true;
        return false;
      }
    }
    if (pending.empty() && !pendingDeleteAll) return true;
    if (!db) {
      bool corrupt = false;
      if (!OpenDb(corrupt, waitMs)) {
        Log::Error(Str("PrefStore: cannot open the preference store ", file.string(), " to save (",
                       pending.size(), " changes kept and retried on later frames)"));
        healthy = false;
        lastFailedCommit = std::chrono::steady_clock::now();
        return false;
      }
    }
    sqlite3_busy_timeout(db, waitMs);
    if (!WritePending(durable || durableOwed)) {
      healthy = false;
      lastFailedCommit = std::chrono::steady_clock::now();
      if (durable) durableOwed = true;
      return false;
    }
    pending.clear();
    pendingDeleteAll = false;
    durableOwed = false;
    healthy = true;
    ++commits;
    return true;
  }

  void Put(PrefEntry e) {
    std::lock_guard lock(mutex);
    pending[e.key] = e;
    values[e.key] = std::move(e);
  }
};

PrefStore::PrefStore(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
  impl_->file = file;
  impl_->Open();
}

PrefStore::~PrefStore() {
  PrefStore* self = this;
  g_current.compare_exchange_strong(self, nullptr);
  std::lock_guard lock(impl_->mutex);
  size_t unsaved = impl_->pending.size();
  if (!impl_->Commit(true, 2000) && unsaved > 0)
    Log::Error(Str("PrefStore: ", unsaved, " changes of this run could not be saved to ",
                   impl_->file.string(), " and are LOST"));
}

// A number stored as another numeric type or as numeric text reads as that number (another tool,
// or an older build, may have written it so); anything else reads as the default, is reported
// once, and stays stored as it is.
std::optional<double> PrefStore::Impl::NumberOf(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  std::optional<double> v = AsNumber(it->second);
  if ((!v || !std::isfinite(*v)) && warnedKeys.insert(key).second)
    Log::Warning(Str("PrefStore: \"", key, "\" in ", file.string(),
                     " does not hold a number; reading the default and leaving the stored value as it is"));
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->values.find(key);
  if (it != impl_->values.end() && it->second.type == PrefType::Int && !it->second.null) {
    long long v = it->second.intValue;
    return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
  }
  std::optional<double> v = impl_->NumberOf(key);
  if (!v) return defaultValue;
  double t = std::trunc(*v);
  return t <= INT_MIN ? INT_MIN : t >= INT_MAX ? INT_MAX : static_cast<int>(t);
}

float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  std::optional<double> v = impl_->NumberOf(key);
  if (!v) return defaultValue;
  return static_cast<float>(std::clamp(*v, -double(FLT_MAX), double(FLT_MAX)));
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->values.find(key);
  if (it == impl_->values.end() || it->second.type != PrefType::String) return defaultValue;
  return it->second.stringValue;
}

void PrefStore::SetInt(const std::string& key, int value) {
  PrefEntry e{key, PrefType::Int};
  e.intValue = value;
  impl_->Put(std::move(e));
}

void PrefStore::SetFloat(const std::string& key, float value) {
  PrefEntry e{key, PrefType::Float};
  e.floatValue = value;
  impl_->Put(std::move(e));
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
  PrefEntry e{key, PrefType::String};
  e.stringValue = value;
  impl_->Put(std::move(e));
}

bool PrefStore::HasKey(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->values.count(key) > 0;
}

void PrefStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  impl_->values.erase(key);
  impl_->pending[key] = std::nullopt;
}

void PrefStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  impl_->values.clear();
  impl_->pending.clear();
  impl_->pendingDeleteAll = true;
}

bool PrefStore::Save(int waitMs) {
  std::lock_guard lock(impl_->mutex);
  return impl_->Commit(true, waitMs);
}

void PrefStore::EndFrame() {
  std::lock_guard lock(impl_->mutex);
  // A failing store is retried once a second from the frame loop, so a full disk does not write
  // an error line every frame; Save() always retries.
  if (!impl_->healthy && std::chrono::steady_clock::now() - impl_->lastFailedCommit < std::chrono::seconds(1))
    return;
  impl_->Commit(false, 0);
}

std::vector<PrefEntry> PrefStore::All() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<PrefEntry> out;
  out.reserve(impl_->values.size());
  for (const auto& [key, e] : impl_->values) out.push_back(e);
  return out;
}

const std::filesystem::path& PrefStore::file() const { return impl_->file; }
unsigned long long PrefStore::commitCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->commits;
}

unsigned long long PrefStore::serial() const { return impl_->serial; }

bool PrefStore::healthy() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->healthy;
}

bool PrefStore::pending() const {
  std::lock_guard lock(impl_->mutex);
  return !impl_->pending.empty() || impl_->pendingDeleteAll;
}

PrefStore* PrefStore::current() { return g_current.load(); }
void PrefStore::SetCurrent(PrefStore* store) { g_current.store(store); }

namespace {
PrefStore* StoreForWrite(const char* op, const std::string& key) {
  PrefStore* store = PrefStore::current();
  if (!store) Log::Error(Str("Prefs::", op, ": no preference store is open; \"", key, "\" was not written"));
  return store;
}
}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) {
  PrefStore* s = PrefStore::current();
  return s ? s->GetInt(key, defaultValue) : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  PrefStore* s = PrefStore::current();
  return s ? s->GetFloat(key, defaultValue) : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  PrefStore* s = PrefStore::current();
  return s ? s->GetString(key, defaultValue) : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  if (PrefStore* s = StoreForWrite("SetInt", key)) s->SetInt(key, value);
}

void Prefs::SetFloat(const std::string& key, float value) {
  if (PrefStore* s = StoreForWrite("SetFloat", key)) s->SetFloat(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  if (PrefStore* s = StoreForWrite("SetString", key)) s->SetString(key, value);
}

bool Prefs::HasKey(const std::string& key) {
  PrefStore* s = PrefStore::current();
  return s && s->HasKey(key);
}

void Prefs::DeleteKey(const std::string& key) {
  if (PrefStore* s = StoreForWrite("DeleteKey", key)) s->DeleteKey(key);
}

void Prefs::DeleteAll() {
  if (PrefStore* s = StoreForWrite("DeleteAll", "*")) s->DeleteAll();
}

void Prefs::Save() {
  if (PrefStore* s = PrefStore::current()) s->Save();
}

}  // namespace ampere
