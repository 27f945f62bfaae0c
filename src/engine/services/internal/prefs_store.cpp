#include "engine/services/internal/prefs_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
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
// How long a write waits for another process holding the write lock, ms.
constexpr int kBusyTimeoutMs = 250;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return {statement, &sqlite3_finalize};
}

// Not a database, or a database SQLite finds corrupt: the file is damaged. Anything else
// (no permission, read-only, locked, out of memory, I/O error) says nothing about the file.
bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string text(sqlite3_stmt* statement, int column) {
  const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!chars) return {};
  return std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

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

}  // namespace

void PrefsStore::CloseDatabase::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

void PrefsStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const noexcept {
  sqlite3_finalize(statement);
}

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) {
  std::string reason;
  Opened opened = open(reason);
  if (opened == Opened::damaged) {
    std::filesystem::path movedTo;
    std::string moveError;
    if (!moveAside(movedTo, moveError)) {
      log::error("prefs: " + quoted(file_) + " is damaged (" + reason +
                 ") and could not be moved aside (" + moveError +
                 "); settings are kept in memory only for this run");
      return;
    }
    log::error("prefs: " + quoted(file_) + " is damaged (" + reason + "); moved it to " +
               quoted(movedTo) + " and starting with default settings");
    opened = open(reason);
    if (opened != Opened::yes) {
      log::error("prefs: cannot create a fresh " + quoted(file_) + " (" + reason +
                 "); settings are kept in memory only for this run");
    }
    return;
  }
  if (opened == Opened::unavailable) {
    loadReadOnly();
    log::error("prefs: cannot open " + quoted(file_) + " for writing (" + reason + "); " +
               (table_.empty() ? std::string() : "read " + settings(table_.size()) + " from it; ") +
               "settings are kept in memory only for this run");
    return;
  }
  log::info("prefs: loaded " + settings(table_.size()) + " from " + quoted(file_));
}

PrefsStore::~PrefsStore() = default;

PrefsStore::Opened PrefsStore::open(std::string& reason) {
  const auto fail = [&](Opened kind, std::string why) {
    reason = std::move(why);
    // Closing would fold a WAL into the file and delete it: a damaged file goes aside as found.
    if (kind == Opened::damaged && db_) {
      sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    upsert_.reset();
    db_.reset();
    table_.clear();
    return kind;
  };
  const auto sqlFail = [&](int rc) {
    return fail(isDamage(rc) ? Opened::damaged : Opened::unavailable, sqlite3_errmsg(db_.get()));
  };

  const std::filesystem::path folder = file_.parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      return fail(Opened::unavailable,
                  "cannot create folder " + quoted(folder) + ": " + ec.message());
    }
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);
  if (rc != SQLITE_OK) return sqlFail(rc);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Check before changing anything, so that a damaged file goes aside as it was found.
  bool empty = false;
  const Opened loaded = load(db, empty, reason);
  if (loaded != Opened::yes) return fail(loaded, reason);
  rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                    nullptr);
  if (rc != SQLITE_OK) return sqlFail(rc);
  if (empty) {
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sqlFail(rc);
  }

  sqlite3_stmt* upsert = nullptr;
  rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  upsert_.reset(upsert);
  if (rc != SQLITE_OK) return sqlFail(rc);
  return Opened::yes;
}

PrefsStore::Opened PrefsStore::load(sqlite3* db, bool& empty, std::string& reason) {
  const auto damaged = [&](std::string why) {
    reason = std::move(why);
    table_.clear();
    return Opened::damaged;
  };
  const auto sqlFail = [&](int rc) {
    reason = sqlite3_errmsg(db);
    table_.clear();
    return isDamage(rc) ? Opened::damaged : Opened::unavailable;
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
    if (!tables.empty()) return damaged("no table 'prefs'; it holds: " + tables);
    empty = true;
    return Opened::yes;
  }
  if (!ours || count != 2) {
    return damaged("table 'prefs' has columns (" + columns +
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
          return damaged("key '" + key + "' holds " + std::to_string(number) +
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
        return damaged("key '" + key + "' holds a value that is neither int nor float");
    }
    table_.insert_or_assign(std::move(key), value);
  }
  if (rc != SQLITE_DONE) return sqlFail(rc);
  return Opened::yes;
}

void PrefsStore::loadReadOnly() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file_, ec)) return;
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
  const int rc =
      sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  const std::unique_ptr<sqlite3, CloseDatabase> db(raw);
  bool empty = false;
  std::string ignored;
  if (rc != SQLITE_OK || load(raw, empty, ignored) != Opened::yes) table_.clear();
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
  const auto it = table_.find(key);
  if (it == table_.end()) return 0;
  return it->second.isFloat ? toInt(it->second.real) : it->second.integer;
}

float PrefsStore::getFloat(std::string_view key) const noexcept {
  const auto it = table_.find(key);
  if (it == table_.end()) return 0.0f;
  return it->second.isFloat ? it->second.real : static_cast<float>(it->second.integer);
}

std::size_t PrefsStore::size() const noexcept { return table_.size(); }

void PrefsStore::setInt(std::string_view key, int value) {
  Value v;
  v.integer = value;
  set(key, v);
}

void PrefsStore::setFloat(std::string_view key, float value) {
  Value v;
  v.isFloat = true;
  v.real = value;
  set(key, v);
}

void PrefsStore::set(std::string_view key, const Value& value) {
  const auto it = table_.find(key);
  if (it == table_.end()) {
    table_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  write(key, value);
}

void PrefsStore::write(std::string_view key, const Value& value) {
  if (!upsert_) return;  // memory only: said once when opening
  if (value.isFloat && std::isnan(value.real)) {
    log::error("prefs: cannot save NaN under '" + std::string(key) + "' in " + quoted(file_) +
               "; kept in memory for this run");
    return;
  }
  sqlite3_stmt* upsert = upsert_.get();
  // An empty string_view may have no data; SQLite would bind that as NULL.
  sqlite3_bind_text(upsert, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                    SQLITE_STATIC);
  if (value.isFloat) {
    sqlite3_bind_double(upsert, 2, static_cast<double>(value.real));
  } else {
    sqlite3_bind_int(upsert, 2, value.integer);
  }
  const int rc = sqlite3_step(upsert);
  if (rc != SQLITE_DONE) {
    log::error("prefs: could not save '" + std::string(key) + "' to " + quoted(file_) + ": " +
               sqlite3_errmsg(db_.get()) + "; kept in memory for this run");
  }
  sqlite3_reset(upsert);
  sqlite3_clear_bindings(upsert);
}

}  // namespace mh::engine
