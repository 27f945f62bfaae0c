#pragma once
// The preference store behind mh::prefs: 32-bit ints and floats under case-sensitive string
// keys, read from an in-memory table and written through to a SQLite database at once.
//
// Reads cost one hash lookup and never touch the disk, so game code may read every frame. Each
// write updates the table, then commits that one row (WAL journal, synchronous=NORMAL) before it
// returns: the write survives the process being killed right after the call (a power cut may
// still lose the writes since the last checkpoint). Bad storage is never fatal: a damaged file
// is moved aside and the store starts on defaults; a write that cannot be saved is logged and
// kept in memory for the run. Main thread only; SQLite stays behind this class.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace mh::engine {

class PrefsStore {
 public:
  // --- lifetime ------------------------------------------------------------------------------
  /// Opens or creates the database at `file` (and its parent folders) and loads every key.
  /// A file that is damaged or not ours (not a database, corrupt, truncated, no `prefs` table,
  /// a `prefs` table of another shape or holding other types) is renamed to
  /// `<file>.damaged-<YYYYmmdd-HHMMSS>` (local time; `-1`, `-2`, ... added while that name is
  /// taken; its `-wal` and `-journal` files go with it), one error naming both paths and the
  /// reason is logged, and the store starts empty on a fresh database at `file`. When no
  /// database can be opened for writing (folder not writable, file not creatable), one error is
  /// logged and the store works in memory only, starting from what it could still read there.
  explicit PrefsStore(std::filesystem::path file);
  /// Closes the database; every write was already committed.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // --- reads: from memory, no allocation ---------------------------------------------------
  /// The int under `key`; 0 if never written. A float key reads truncated toward zero and
  /// clamped to the int range; NaN reads 0.
  [[nodiscard]] int getInt(std::string_view key) const noexcept;
  /// The float under `key`; 0.0f if never written. An int key reads as the nearest float.
  [[nodiscard]] float getFloat(std::string_view key) const noexcept;
  /// Number of keys held (every key ever written and not lost).
  [[nodiscard]] std::size_t size() const noexcept;

  // --- writes: memory first, then committed before returning -------------------------------
  /// Stores `value` under `key`, which becomes an int key. A failed commit (disk full, file
  /// read-only, ...) is logged with the key and SQLite's message; the value stays in memory for
  /// the run. In memory-only mode nothing is written and nothing more is logged.
  void setInt(std::string_view key, int value);
  /// Stores `value` under `key`, which becomes a float key, as a REAL that reads back bit-exact.
  /// Failures as for setInt; NaN (which SQLite cannot store) is logged and kept in memory only.
  void setFloat(std::string_view key, float value);

 private:
  /// One key's value, in the type it was last written as.
  struct Value {
    bool isFloat = false;  ///< last written by setFloat (else by setInt)
    int integer = 0;       ///< the value of an int key
    float real = 0.0f;     ///< the value of a float key
  };
  /// Hashes std::string and std::string_view alike, so lookups by string_view do not allocate.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using Table = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
  struct CloseDatabase {
    void operator()(sqlite3* db) const noexcept;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const noexcept;
  };
  enum class Opened { yes, damaged, unavailable };

  /// Opens `file_` for writing, checks it and loads it into `table_`; on failure leaves no
  /// database open and sets `reason`.
  Opened open(std::string& reason);
  /// Loads `db` into `table_` if it holds a well-formed `prefs` table, changing nothing; sets
  /// `empty` if it holds no table at all.
  Opened load(sqlite3* db, bool& empty, std::string& reason);
  /// Best effort: loads what a read-only look at `file_` finds (nothing if it is damaged).
  void loadReadOnly();
  /// Renames the damaged `file_` (and its journal files) aside; sets `movedTo` or `error`.
  bool moveAside(std::filesystem::path& movedTo, std::string& error);
  /// Puts `value` in the table under `key` and commits it.
  void set(std::string_view key, const Value& value);
  /// Commits one row; logs a failure.
  void write(std::string_view key, const Value& value);

  std::filesystem::path file_;  ///< the database file
  Table table_;                 ///< every key and its value as last written
  std::unique_ptr<sqlite3, CloseDatabase> db_;  ///< the open database; null: memory only
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsert_;  ///< writes one row; null: memory only
};

}  // namespace mh::engine
