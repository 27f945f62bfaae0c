#pragma once
// The preference store behind mh::prefs: 32-bit ints and floats under case-sensitive string
// keys, read from an in-memory table and written through to a SQLite database.
//
// Reads cost one hash lookup and never touch the disk, so game code may read every frame. Each
// write updates the table, then commits (WAL journal, synchronous=NORMAL) before it returns; a
// write answered as saved survives the process being killed right after the call (a power cut
// may still lose the writes since the last checkpoint).
//
// A write that cannot be made durable (the database locked by another process, a read-only
// file or folder, a full disk, a file-size limit) is never answered as saved. It is read back
// at once and stays pending; every pending write is tried again with the next write and, every
// kRetryFrames frames, from the frame loop, until it lands. The trouble is logged once when it
// starts, and once more when what was pending has landed. A store that cannot be written at
// start (read-only, locked, a symbolic link in its place) says so once and works the same way,
// reading what it can meanwhile. A damaged file is moved aside and the store starts on
// defaults. Main thread only; SQLite stays behind this class.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/internal/engine_system.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mh::engine {

class PrefsStore final : public EngineSystem {
 public:
  /// The longest key the store takes, bytes.
  static constexpr std::size_t kMaxKeyBytes = 256;
  /// How long a write waits for another process's lock, ms; writes made while others are
  /// already pending, and the retries, do not wait.
  static constexpr int kBusyTimeoutMs = 250;
  /// Frames between two retries of the pending writes (a quarter of a second at 60 fps).
  static constexpr int kRetryFrames = 15;

  /// What became of a write.
  enum class Outcome {
    saved,    ///< committed: survives the process being killed now
    pending,  ///< read back from memory at once, not on disk yet; retried until it lands
    refused,  ///< not stored at all: a key longer than kMaxKeyBytes, or a NaN
    held,     ///< saving is held (holdSaving): in memory only, dropped when saving resumes
  };
  struct WriteResult {
    Outcome outcome = Outcome::saved;  ///< what became of it
    std::string reason;                ///< why it is not on disk; empty when saved
  };

  // --- lifetime ------------------------------------------------------------------------------
  /// Opens or creates the database at `file` (and its parent folders) and loads every key.
  /// A file that is damaged or not ours (not a database, corrupt, truncated, no `prefs` table,
  /// a `prefs` table of another shape or holding other types) is renamed to
  /// `<file>.damaged-<YYYYmmdd-HHMMSS>` (local time; `-1`, `-2`, ... added while that name is
  /// taken; its `-wal` and `-journal` files go with it), one error naming both paths and the
  /// reason is logged, and the store starts empty on a fresh database at `file`. A database
  /// that cannot be written (read-only file or folder, locked, a symbolic link, which is never
  /// followed) gets one error; the store starts from what it could read there, unless another
  /// process holds it locked, and opens it for writing as soon as a pending write can land.
  explicit PrefsStore(std::filesystem::path file);
  /// Makes a last try at the pending writes (waiting for a lock), logs any it could not save,
  /// and closes the database.
  ~PrefsStore() override;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // --- reads: from memory, no allocation ---------------------------------------------------
  /// The int under `key`; 0 if never written. A float key reads truncated toward zero and
  /// clamped to the int range.
  [[nodiscard]] int getInt(std::string_view key) const noexcept;
  /// The float under `key`; 0.0f if never written. An int key reads as the nearest float.
  [[nodiscard]] float getFloat(std::string_view key) const noexcept;
  /// Number of keys held (every key ever written and not refused).
  [[nodiscard]] std::size_t size() const noexcept;
  /// Number of keys whose value in memory is not on disk yet.
  [[nodiscard]] std::size_t pendingCount() const noexcept;

  // --- writes: memory first, then committed before returning -------------------------------
  /// Stores `value` under `key`, which becomes an int key, and commits it with every write
  /// still pending. The first write of a run of failures logs one error naming the cause.
  WriteResult setInt(std::string_view key, int value);
  /// Stores `value` under `key`, which becomes a float key, as a REAL that reads back bit-exact.
  /// As setInt; a NaN is refused (logged), since it could never land.
  WriteResult setFloat(std::string_view key, float value);
  /// Commits every pending write now, without waiting for a lock; true when none is left.
  bool savePending();

  // --- holding the saved data (a replay playing) -----------------------------------------
  /// From now on reads and writes go to a copy of the table as it stands, in memory only: the
  /// disk and the saved values never see those writes. Writes pending already keep being
  /// retried. Nothing when saving is already held.
  void holdSaving();
  /// Drops the copy and every write made to it: reads see the saved values again and writes
  /// reach the disk. Nothing unless saving is held.
  void resumeSaving();
  [[nodiscard]] bool savingHeld() const noexcept { return held_.has_value(); }

  // --- EngineSystem ----------------------------------------------------------------------------
  /// While writes are pending, every kRetryFrames frames: savePending(). Nothing otherwise.
  void frameEnd() override;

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
  using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
  /// How opening the database went: open, a damaged file, not writable, or locked by another
  /// process.
  enum class Opened { yes, damaged, unavailable, locked };

  /// What an SQLite error says about the file.
  static Opened kindOf(int rc) noexcept;
  /// Opens the database for writing, moving a damaged one aside, and takes in what it holds
  /// (pending values win). Logs as the class comment says; false when it stays closed.
  bool connect(bool atStart, bool wait);
  /// Opens `file_` for writing, checks it and loads it into `found`; on failure leaves no
  /// database open and sets `reason`.
  Opened open(bool wait, Table& found, std::string& reason);
  /// Closes the database (when it is open).
  void close() noexcept;
  /// Loads `db` into `found` if it holds a well-formed `prefs` table, changing nothing; sets
  /// `empty` if it holds no table at all.
  static Opened load(sqlite3* db, bool& empty, Table& found, std::string& reason);
  /// Best effort: what a read-only look at `file_` finds (nothing if it is damaged).
  [[nodiscard]] Table loadReadOnly() const;
  /// Puts `found` in the table, except where a pending value is newer.
  void takeIn(const Table& found);
  /// Renames the damaged `file_` (and its journal files) aside; sets `movedTo` or `error`.
  bool moveAside(std::filesystem::path& movedTo, std::string& error);
  /// Puts `value` under `key` in the table, marks it pending and saves what is pending.
  WriteResult set(std::string_view key, const Value& value);
  /// Commits every pending write, waiting for a lock when `wait`; logs the start and the end
  /// of a run of failures. True when none is left.
  bool save(bool wait);
  /// One transaction writing every pending key; SQLite's result code, with its message in
  /// `error` when it failed.
  int commitPending(std::string& error);
  /// The start of a run of failures: logs `message` unless one is already under way.
  void troubleStarts(std::string cause, const std::string& message);
  /// The path as messages quote it.
  [[nodiscard]] std::string shown() const;
  /// The table reads come from: the copy while saving is held.
  [[nodiscard]] const Table& read() const noexcept { return held_ ? *held_ : table_; }

  std::filesystem::path file_;                  ///< the database file
  Table table_;                                 ///< every key and its value as last written
  std::set<std::string, std::less<>> pending_;  ///< keys whose value is not on disk yet
  std::string trouble_;  ///< why writes cannot land, since the first failure; empty: none
  int framesToRetry_ = kRetryFrames;            ///< frames until the next retry from the loop
  std::unique_ptr<sqlite3, CloseDatabase> db_;  ///< open for writing; null: not (yet) open
  StatementPtr upsert_;                         ///< writes one row
  StatementPtr begin_;                          ///< BEGIN IMMEDIATE
  StatementPtr commit_;                         ///< COMMIT
  std::optional<Table> held_;  ///< while saving is held: the copy reads and writes go to
};

}  // namespace mh::engine
