// The preference store as game code uses it: fire-and-forget writes that the frame loop saves
// once the disk can take them.
#include "engine/services/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/services/internal/prefs_store.h"
#include "support/lock_holder.h"
#include "support/test_engine.h"

namespace mh {
namespace {

// The value of `key` on disk, read by a connection of the test's own; empty when there is none.
std::string onDisk(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  std::string value;
  if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) ==
      SQLITE_OK) {
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

TEST(Prefs, AWriteThatCannotLandIsReadBackAtOnceAndSavedByTheFramesOnceItCan) {
  test::TestEngine engine;
  constexpr int kRetry = engine::PrefsStore::kRetryFrames;
  const auto file = engine->options().dataDir / "prefs.db";
  test::LockHolder lock(file);
  prefs::setInt("TotalCash", 900);  // a purchase, as game code makes it
  EXPECT_EQ(prefs::getInt("TotalCash"), 900);
  EXPECT_EQ(engine->prefs().pendingCount(), 1u);
  engine->runFrames(3 * kRetry);
  EXPECT_EQ(engine->prefs().pendingCount(), 1u) << "the lock is still held";
  EXPECT_EQ(onDisk(file, "TotalCash"), "");

  lock.release();
  engine->runFrames(kRetry);
  EXPECT_EQ(engine->prefs().pendingCount(), 0u);
  EXPECT_EQ(onDisk(file, "TotalCash"), "900");
  EXPECT_EQ(engine.errors().size(), 1u) << "one error for the whole wait";
}

}  // namespace
}  // namespace mh
