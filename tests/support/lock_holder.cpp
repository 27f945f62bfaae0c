#include "support/lock_holder.h"

#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

extern char** environ;

namespace mh::test {

LockHolder::LockHolder(const std::filesystem::path& database) {
  int ready[2];
  if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, ready[0]);
  // Blocked from the start, so that a release sent early waits for the helper's sigwait.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  posix_spawnattr_setsigmask(&attributes, &blocked);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  std::string self = "/proc/self/exe", flag = "--hold-lock", file = database.string();
  char* argv[] = {self.data(), flag.data(), file.data(), nullptr};
  const int spawned = posix_spawn(&pid_, self.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ready[1]);
  char answer = 0;
  const bool held = spawned == 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
  close(ready[0]);
  if (!held) {
    if (spawned == 0) release();
    throw std::runtime_error("the helper could not lock " + file);
  }
}

LockHolder::~LockHolder() { release(); }

void LockHolder::release() {
  if (pid_ <= 0) return;
  kill(pid_, SIGUSR1);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

int holdLock(const char* database) {
  sqlite3* db = nullptr;
  const bool held = sqlite3_open(database, &db) == SQLITE_OK &&
                    sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (write(STDOUT_FILENO, held ? "y" : "n", 1) != 1) return 1;
  sigset_t release;
  sigemptyset(&release);
  sigaddset(&release, SIGUSR1);
  int signal = 0;
  sigwait(&release, &signal);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return held ? 0 : 1;
}

}  // namespace mh::test
