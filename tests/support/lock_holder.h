#pragma once
// Another process holding an SQLite database locked, as a second copy of the game or a tool
// would: the test binary run again as a helper, which opens the file with the SQLite C API, takes
// BEGIN EXCLUSIVE and holds it until it is sent SIGUSR1. A process of its own, because SQLite's
// locks are per process and a forked copy would share the test's open connections.

#include <sys/types.h>

#include <filesystem>

namespace mh::test {

class LockHolder {
 public:
  /// Returns once the helper holds `database` locked (creating it when missing); throws when it
  /// could not take the lock.
  explicit LockHolder(const std::filesystem::path& database);
  /// Releases the lock if it is still held.
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  /// Signals the helper to commit and close, and waits for it to end.
  void release();

 private:
  pid_t pid_ = -1;  ///< the helper; -1 once released
};

/// The helper's side, run by the test binary's main for `--hold-lock FILE`: takes the lock,
/// writes "y" (or "n" when it cannot) to standard output, waits for SIGUSR1, then lets go.
int holdLock(const char* database);

}  // namespace mh::test
