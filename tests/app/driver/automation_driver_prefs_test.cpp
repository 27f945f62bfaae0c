// The driver's prefs command through the real binary when the store cannot write: another
// process holding the database locked, a file-size limit, a key past the bound. Each write that
// did not reach the disk is answered "failed" with its cause, the game goes on answering, and
// what was held in memory is on disk once it can be, as a restart shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/driver_process.h"
#include "support/lock_holder.h"

namespace mh {
namespace {

using nlohmann::json;
using test::contains;
using test::DriverProcess;
using test::isError;

std::string setInt(const std::string& key, int value) {
  return json{{"op", "prefs"}, {"set", key}, {"type", "int"}, {"value", value}}.dump();
}
std::string getInt(const std::string& key) {
  return json{{"op", "prefs"}, {"get", key}, {"type", "int"}}.dump();
}

::testing::AssertionResult failedBecause(const json& reply, const std::string& cause) {
  if (reply.value("code", "") != "failed") {
    return ::testing::AssertionFailure() << "expected code \"failed\": " << reply;
  }
  return isError(reply, cause);
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// In order: a lock another process takes while the game runs, and one held before it starts.
TEST(AutomationDriverPrefs, AWriteDuringALockFailsNamingItAndLandsOnceTheLockGoes) {
  for (const bool lockedAtStart : {false, true}) {
    SCOPED_TRACE(lockedAtStart ? "locked at start" : "locked while running");
    test::TempDir data;
    const auto file = data.path() / "prefs.db";
    std::optional<test::LockHolder> lock;
    if (lockedAtStart) lock.emplace(file);
    {
      DriverProcess game({}, data.path());
      if (!lockedAtStart) {
        ASSERT_TRUE(contains(game.send(setInt("before", 1)), {{"ok", true}}));
        lock.emplace(file);
      }
      EXPECT_TRUE(failedBecause(game.send(setInt("during", 11)), "database is locked"));
      EXPECT_TRUE(failedBecause(game.send(setInt("alsoDuring", 12)), "database is locked"));
      EXPECT_TRUE(contains(game.send(getInt("during")), {{"ok", true}, {"value", 11}}));
      lock->release();
      EXPECT_TRUE(contains(game.send(R"({"op":"step","frames":30})"), {{"ok", true}}));
      EXPECT_EQ(game.finish(), 0);
      EXPECT_EQ(count(game.stderrText(), "[error] prefs:"), 1u) << game.stderrText();
      EXPECT_EQ(count(game.stderrText(), "which can be written again"), 1u) << game.stderrText();
    }
    DriverProcess restarted({}, data.path());
    EXPECT_TRUE(contains(restarted.send(getInt("during")), {{"value", 11}}));
    EXPECT_TRUE(contains(restarted.send(getInt("alsoDuring")), {{"value", 12}}));
    EXPECT_TRUE(contains(restarted.send(getInt("before")), {{"value", lockedAtStart ? 0 : 1}}));
  }
}

TEST(AutomationDriverPrefs, UnderAFileSizeLimitEveryWriteIsAnsweredAndNoneIsLost) {
  test::TempDir data;
  constexpr int kWrites = 200;
  const auto key = [](int i) { return std::to_string(i) + std::string(250, 'k'); };
  std::vector<int> saved;
  {
    DriverProcess game({}, data.path());
    ASSERT_TRUE(contains(game.send(R"({"op":"step","frames":1})"), {{"ok", true}}));
    game.limitFileSize(32 * 1024);
    for (int i = 0; i < kWrites; ++i) {
      const json reply = game.send(setInt(key(i), i));
      if (reply.value("ok", false)) {
        saved.push_back(i);
      } else {
        EXPECT_TRUE(failedBecause(reply, "files may not grow past 32768 bytes")) << i;
      }
    }
    EXPECT_LT(saved.size(), std::size_t{kWrites}) << "the limit was reached";
    EXPECT_TRUE(contains(game.send(getInt(key(kWrites - 1))), {{"value", kWrites - 1}}));
    {
      DriverProcess reader({}, data.path());  // what is on disk while the limit holds
      for (const int i : saved) EXPECT_TRUE(contains(reader.send(getInt(key(i))), {{"value", i}}));
    }
    game.limitFileSize(RLIM_INFINITY);
    EXPECT_TRUE(contains(game.send(R"({"op":"step","frames":30})"), {{"ok", true}}));
    EXPECT_EQ(game.finish(), 0) << game.stderrText();
  }
  DriverProcess restarted({}, data.path());
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_TRUE(contains(restarted.send(getInt(key(i))), {{"value", i}})) << i;
  }
}

TEST(AutomationDriverPrefs, AKeyPastTheBoundIsRefusedQuotingAtMost200BytesOfIt) {
  DriverProcess game;
  const json reply = game.send(setInt(std::string(100'000, 'k'), 1));
  EXPECT_TRUE(isError(reply, "(100000 bytes)' is longer than the 256 bytes a key may have"));
  EXPECT_FALSE(reply.contains("code") && reply["code"] == "failed");
  EXPECT_LT(reply.dump().size(), 500u);
  EXPECT_TRUE(contains(game.send(setInt(std::string(256, 'k'), 7)), {{"ok", true}}));
  EXPECT_TRUE(contains(game.send(getInt(std::string(256, 'k'))), {{"value", 7}}));
  EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace mh
