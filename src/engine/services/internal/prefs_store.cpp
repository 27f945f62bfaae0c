#include "engine/services/internal/prefs_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace mh::engine {
namespace {

// The one table. `value` has no declared type, so SQLite keeps each value's storage class:
// INTEGER for an int key, REAL for a float key. That class is the key's type.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
// How every message about writes that cannot land ends.
constexpr const char* kKeptInMemory =
    "settings are kept in memory and saved once it can be written";

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return {statement, &sqlite3_finalize};
}

bool isBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}
// A write the file system refused: a full disk, a quota, a file-size limit (SQLite tells these
// apart from other I/O errors only by the failed write).
bool isOutOfRoom(int rc) { return (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE; }

// Why the file system refuses to let `file` grow, where that can be told; empty otherwise.
std::string whyNoRoom(const std::filesystem::path& file) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    return "files may not grow past " + std::to_string(limit.rlim_cur) + " bytes here";
  }
  struct statvfs disk {};
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0) return "the disk is full";
  return {};
}

std::string text(sqlite3_stmt* statement, int column) {
  const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!chars) return {};
  return std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::string quoted(const std::filesystem::path& path) {
  return "'" + log::excerpt(path.string()) + "'";
}

std::string settings(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " setting" : " settings");
}

// Local time as YYYYmmdd-HHMMSS.
std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

int toInt(float value) noexcept {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

bool isSymlink(const std::filesystem::path& path) {
  struct stat found {};
  return ::lstat(path.c_str(), &found) == 0 && S_ISLNK(found.st_mode);
}

// Steps a statement that returns no rows and makes it ready to run again; SQLite's result, with
// its message in `error` when it failed.
int run(sqlite3* db, sqlite3_stmt* statement, std::string& error) {
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_reset(statement);
  return rc;
}

}  // namespace

void PrefsStore::CloseDatabase::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

void PrefsStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const noexcept {
  sqlite3_finalize(statement);
}

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) {
  connect(/*atStart=*/true, /*wait=*/true);
}

PrefsStore::~PrefsStore() {
  if (pending_.empty() || save(/*wait=*/true)) return;
  log::error("prefs: " + settings(pending_.size()) + " never reached " + shown() + " (" + trouble_ +
             ") and are lost with this run");
}

// Not a database, or a database SQLite finds corrupt: the file is damaged. Another process
// holding the lock: it is busy for now. Anything else (no permission, read-only, out of memory,
// an I/O error) says nothing about the file.
PrefsStore::Opened PrefsStore::kindOf(int rc) noexcept {
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Opened::damaged;
  return isBusy(rc) ? Opened::locked : Opened::unavailable;
}

bool PrefsStore::connect(bool atStart, bool wait) {
  Table found;
  std::string reason;
  Opened opened = open(wait, found, reason);
  if (opened == Opened::damaged) {
    std::filesystem::path movedTo;
    std::string moveError;
    if (!moveAside(movedTo, moveError)) {
      troubleStarts("it is damaged and cannot be moved aside: " + moveError,
                    "prefs: " + shown() + " is damaged (" + reason +
                        ") and could not be moved aside (" + moveError + "); " + kKeptInMemory);
      return false;
    }
    log::error("prefs: " + shown() + " is damaged (" + reason + "); moved it to " +
               quoted(movedTo) +
               (atStart ? " and starting with default settings"
                        : " and saving the settings in memory to a fresh one"));
    opened = open(wait, found, reason);
  }
  if (opened != Opened::yes) {
    // Not while another process holds the lock: a look now could see half its transaction.
    if (atStart && opened == Opened::unavailable) takeIn(loadReadOnly());
    const std::string read = table_.empty() ? "" : "read " + settings(table_.size()) + " from it; ";
    troubleStarts(reason,
                  "prefs: cannot write " + shown() + " (" + reason + "); " + read + kKeptInMemory);
    return false;
  }
  takeIn(found);
  if (atStart) log::info("prefs: loaded " + settings(table_.size()) + " from " + shown());
  return true;
}

PrefsStore::Opened PrefsStore::open(bool wait, Table& found, std::string& reason) {
  const auto fail = [&](Opened kind, std::string why) {
    reason = std::move(why);
    // Closing would fold a WAL into the file and delete it: a damaged file goes aside as found.
    if (kind == Opened::damaged && db_) {
      sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    close();
    found.clear();
    return kind;
  };
  const auto sqlFail = [&](int rc) { return fail(kindOf(rc), sqlite3_errmsg(db_.get())); };

  const std::filesystem::path folder = file_.parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      return fail(Opened::unavailable,
                  "cannot create folder " + quoted(folder) + ": " + ec.message());
    }
  }
  if (isSymlink(file_)) {
    return fail(Opened::unavailable, "it is a symbolic link, which the store never follows");
  }
  // The journal files go beside the database: SQLite would fail later, saying less.
  if (!folder.empty() && faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
    return fail(Opened::unavailable,
                "its folder cannot be written: " + std::string(std::strerror(errno)));
  }

  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(file_.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  db_.reset(db);
  if (rc != SQLITE_OK) return sqlFail(rc);
  sqlite3_extended_result_codes(db, 1);  // tells a refused write from other I/O errors
  // A file without write permission opens read-only without a word: every write would fail.
  if (sqlite3_db_readonly(db, "main") == 1) return fail(Opened::unavailable, "it is read-only");
  sqlite3_busy_timeout(db, wait ? kBusyTimeoutMs : 0);
  // Check before changing anything, so that a damaged file goes aside as it was found.
  bool empty = false;
  const Opened loaded = load(db, empty, found, reason);
  if (loaded != Opened::yes) return fail(loaded, reason);
  rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                    nullptr);
  if (rc != SQLITE_OK) return sqlFail(rc);
  if (empty) {
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sqlFail(rc);
  }

  const std::pair<StatementPtr*, const char*> statements[] = {
      {&upsert_, kUpsert}, {&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"}};
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* prepared = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement->reset(prepared);
    if (rc != SQLITE_OK) return sqlFail(rc);
  }
  return Opened::yes;
}

void PrefsStore::close() noexcept {
  commit_.reset();
  begin_.reset();
  upsert_.reset();
  db_.reset();
}

PrefsStore::Opened PrefsStore::load(sqlite3* db, bool& empty, Table& found, std::string& reason) {
  const auto damaged = [&](std::string why) {
    reason = std::move(why);
    found.clear();
    return Opened::damaged;
  };
  const auto sqlFail = [&](int rc) {
    reason = sqlite3_errmsg(db);
    found.clear();
    return kindOf(rc);
  };
  int rc = SQLITE_OK;

  // Corruption anywhere in the file, not only in the pages the table happens to use.
  {
    Statement check = prepare(db, "PRAGMA quick_check(1)", rc);
    if (rc != SQLITE_OK) return sqlFail(rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return sqlFail(rc);
    std::string verdict = text(check.get(), 0);
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the log takes one line
    if (verdict != "ok") return damaged("integrity check: " + verdict);
  }

  // The shape of the table: exactly (key TEXT PRIMARY KEY, value with no declared type).
  std::string columns;
  bool ours = true;
  int count = 0;
  {
    Statement info = prepare(db, "SELECT name, type, pk FROM pragma_table_info('prefs')", rc);
    if (rc != SQLITE_OK) return sqlFail(rc);
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      const std::string name = text(info.get(), 0);
      const std::string type = text(info.get(), 1);
      const bool key = sqlite3_column_int(info.get(), 2) != 0;
      columns += (count ? ", " : "") + name + (type.empty() ? "" : " " + type) +
                 (key ? " PRIMARY KEY" : "");
      ours = ours && (count == 0 ? name == "key" && type == "TEXT" && key
                                 : count == 1 && name == "value" && type.empty() && !key);
      ++count;
    }
    if (rc != SQLITE_DONE) return sqlFail(rc);
  }
  if (count == 0) {
    std::string tables;
    Statement list = prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table'", rc);
    if (rc != SQLITE_OK) return sqlFail(rc);
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
      tables += (tables.empty() ? "" : ", ") + text(list.get(), 0);
    }
    if (rc != SQLITE_DONE) return sqlFail(rc);
    if (!tables.empty()) return damaged("no table 'prefs'; it holds: " + log::excerpt(tables));
    empty = true;
    return Opened::yes;
  }
  if (!ours || count != 2) {
    return damaged("table 'prefs' has columns (" + log::excerpt(columns) +
                   "), expected (key TEXT PRIMARY KEY, value)");
  }

  // Every row: a text key and a 32-bit int or a float.
  Statement rows = prepare(db, kSelectAll, rc);
  if (rc != SQLITE_OK) return sqlFail(rc);
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
      return damaged("a key that is not text");
    }
    std::string key = text(rows.get(), 0);
    Value value;
    switch (sqlite3_column_type(rows.get(), 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(rows.get(), 1);
        if (number < INT_MIN || number > INT_MAX) {
          return damaged("key '" + log::excerpt(key) + "' holds " + std::to_string(number) +
                         ", beyond 32 bits");
        }
        value.integer = static_cast<int>(number);
        break;
      }
      case SQLITE_FLOAT:
        value.isFloat = true;
        value.real = static_cast<float>(sqlite3_column_double(rows.get(), 1));
        break;
      default:
        return damaged("key '" + log::excerpt(key) +
                       "' holds a value that is neither int nor float");
    }
    found.insert_or_assign(std::move(key), value);
  }
  if (rc != SQLITE_DONE) return sqlFail(rc);
  return Opened::yes;
}

PrefsStore::Table PrefsStore::loadReadOnly() const {
  Table found;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file_, ec))) return found;
  // `immutable` reads the file without the shared-memory index a WAL database would need to
  // create beside it (the folder may be read-only). Writes still in a WAL are not seen.
  std::string uri = "file:";
  for (const char c : file_.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(
      uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
  const std::unique_ptr<sqlite3, CloseDatabase> db(raw);
  bool empty = false;
  std::string ignored;
  if (rc != SQLITE_OK || load(raw, empty, found, ignored) != Opened::yes) found.clear();
  return found;
}

void PrefsStore::takeIn(const Table& found) {
  for (const auto& [key, value] : found) {
    if (!pending_.contains(key)) table_.insert_or_assign(key, value);
  }
}

bool PrefsStore::moveAside(std::filesystem::path& movedTo, std::string& error) {
  std::error_code ec;
  const std::filesystem::path base = withSuffix(file_, ".damaged-" + timestamp());
  movedTo = base;
  for (int n = 1; std::filesystem::exists(movedTo, ec) ||
                  std::filesystem::exists(withSuffix(movedTo, "-wal"), ec);
       ++n) {
    movedTo = withSuffix(base, "-" + std::to_string(n));
  }
  std::filesystem::rename(file_, movedTo, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // The journal files belong to the damaged file: a fresh database must never replay them.
  // The shared-memory index is rebuilt from the WAL, so it is dropped.
  for (const std::string_view journal : {"-wal", "-journal"}) {
    const std::filesystem::path from = withSuffix(file_, journal);
    if (std::filesystem::exists(from, ec)) {
      std::filesystem::rename(from, withSuffix(movedTo, journal), ec);
      if (ec) std::filesystem::remove(from, ec);
    }
  }
  std::filesystem::remove(withSuffix(file_, "-shm"), ec);
  return true;
}

int PrefsStore::getInt(std::string_view key) const noexcept {
  const Table& table = read();
  const auto it = table.find(key);
  if (it == table.end()) return 0;
  return it->second.isFloat ? toInt(it->second.real) : it->second.integer;
}

float PrefsStore::getFloat(std::string_view key) const noexcept {
  const Table& table = read();
  const auto it = table.find(key);
  if (it == table.end()) return 0.0f;
  return it->second.isFloat ? it->second.real : static_cast<float>(it->second.integer);
}

std::size_t PrefsStore::size() const noexcept { return read().size(); }

std::size_t PrefsStore::pendingCount() const noexcept { return pending_.size(); }

PrefsStore::WriteResult PrefsStore::setInt(std::string_view key, int value) {
  Value v;
  v.integer = value;
  return set(key, v);
}

PrefsStore::WriteResult PrefsStore::setFloat(std::string_view key, float value) {
  Value v;
  v.isFloat = true;
  v.real = value;
  return set(key, v);
}

PrefsStore::WriteResult PrefsStore::set(std::string_view key, const Value& value) {
  const auto refuse = [](std::string reason) {
    log::error("prefs: refused a write: " + reason);
    return WriteResult{Outcome::refused, std::move(reason)};
  };
  if (key.size() > kMaxKeyBytes) {
    return refuse("the key '" + log::excerpt(key) + "' is longer than the " +
                  std::to_string(kMaxKeyBytes) + " bytes a key may have");
  }
  if (value.isFloat && std::isnan(value.real)) {
    return refuse("NaN cannot be saved under '" + std::string(key) + "'");
  }
  if (held_) {
    held_->insert_or_assign(std::string(key), value);
    return {Outcome::held, "saving is held"};
  }
  const auto it = table_.find(key);
  if (it == table_.end()) {
    table_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  if (!pending_.contains(key)) pending_.emplace(key);
  // Once writes fail, the retries find out when they can land: no write waits again.
  if (save(/*wait=*/trouble_.empty())) return {};
  return {Outcome::pending, trouble_};
}

bool PrefsStore::savePending() { return save(/*wait=*/false); }

void PrefsStore::holdSaving() {
  if (!held_) held_ = table_;
}

void PrefsStore::resumeSaving() { held_.reset(); }

void PrefsStore::frameEnd() {
  if (pending_.empty() || --framesToRetry_ > 0) return;
  framesToRetry_ = kRetryFrames;
  savePending();
}

bool PrefsStore::save(bool wait) {
  if (pending_.empty()) return true;
  if (!db_ && !connect(/*atStart=*/false, wait)) return false;
  sqlite3_busy_timeout(db_.get(), wait ? kBusyTimeoutMs : 0);
  std::string error;
  int rc = commitPending(error);
  if (isOutOfRoom(rc)) {
    // A WAL that cannot grow (a full disk, a file-size limit) is folded into the database and
    // emptied, which may leave room for the write.
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    rc = commitPending(error);
  }
  if (rc != SQLITE_DONE && isOutOfRoom(rc)) {
    const std::string why = whyNoRoom(file_);
    if (!why.empty()) error += " (" + why + ")";
  }
  if (rc != SQLITE_DONE) {
    const std::string what = pending_.size() == 1 ? "'" + log::excerpt(*pending_.begin()) + "'"
                                                  : settings(pending_.size());
    troubleStarts(error, "prefs: could not save " + what + " to " + shown() + ": " + error + "; " +
                             kKeptInMemory);
    // A lock or a full disk passes; after anything else the next try opens the file afresh.
    if (!isBusy(rc) && !isOutOfRoom(rc)) close();
    return false;
  }
  if (!trouble_.empty()) {
    log::info("prefs: saved " + settings(pending_.size()) + " to " + shown() +
              ", which can be written again");
    trouble_.clear();
  }
  pending_.clear();
  return true;
}

int PrefsStore::commitPending(std::string& error) {
  sqlite3* db = db_.get();
  sqlite3_stmt* upsert = upsert_.get();
  int rc = run(db, begin_.get(), error);
  for (auto key = pending_.begin(); rc == SQLITE_DONE && key != pending_.end(); ++key) {
    const Value& value = table_.find(*key)->second;
    sqlite3_bind_text(upsert, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
    if (value.isFloat) {
      sqlite3_bind_double(upsert, 2, static_cast<double>(value.real));
    } else {
      sqlite3_bind_int(upsert, 2, value.integer);
    }
    rc = run(db, upsert, error);
    sqlite3_clear_bindings(upsert);
  }
  if (rc == SQLITE_DONE) rc = run(db, commit_.get(), error);
  if (rc != SQLITE_DONE && !sqlite3_get_autocommit(db)) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return rc;
}

void PrefsStore::troubleStarts(std::string cause, const std::string& message) {
  if (trouble_.empty()) log::error(message);
  trouble_ = std::move(cause);
}

std::string PrefsStore::shown() const { return quoted(file_); }

}  // namespace mh::engine
