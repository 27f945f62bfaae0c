#include "engine/services/internal/prefs_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "support/lock_holder.h"

namespace mh::engine {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms kReadOnlyFile =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// Exit status of a child that could not become an ordinary user.
constexpr int kCannotDropPrivileges = 77;
constexpr uid_t kNobody = 65534;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

std::string quoted(const fs::path& file) { return "'" + file.string() + "'"; }

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// The first column of the first row of `sql`, run on `file` by a connection of the test's own.
std::string querySql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  std::string result;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
    result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

// Runs `sql` on `file` (a rollback-journal database of the test's own making).
void runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// A store file as the store leaves it, closed cleanly, with a few keys.
void writeSoundStore(const fs::path& file) {
  PrefsStore store(file);
  for (int i = 0; i < 20; ++i) store.setInt("level" + std::to_string(i), 1);
  store.setInt("TotalCash", 1500);
  store.setFloat("Volume", 0.5f);
}

// Local time as the store stamps damaged copies, `offset` seconds from now.
std::string stampIn(int offset) {
  const std::time_t when = std::time(nullptr) + offset;
  std::tm local{};
  localtime_r(&when, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// Makes this process an ordinary user, for whom file permissions hold (for root they do not).
bool becomeOrdinaryUser() {
  if (geteuid() != 0) return true;
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

// Runs `body` in a forked child and returns its wait status. The child never returns into
// GoogleTest: it ends with _exit, with status 1 if an expectation failed (printed as usual).
int runInChild(const std::function<void()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// While it lives no file may grow or be written, as on a full disk (this holds for root too).
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit saved_{};                   // the limit to restore
  void (*previous_)(int) = SIG_DFL;  // the SIGXFSZ handler to restore
};

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setEcho(false);
    std::string pattern = (fs::temp_directory_path() / "mudhaul-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "prefs.db";
    const std::vector<log::Line> before = log::recent();
    logStart_ = before.empty() ? 0 : before.back().number;
  }

  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);  // a test may have made it read-only
    fs::remove_all(dir_, ec);
    log::setEcho(true);
  }

  // The lines of `level` logged since the test began, oldest first.
  [[nodiscard]] std::vector<std::string> lines(log::Level level) const {
    std::vector<std::string> found;
    for (const log::Line& line : log::recent()) {
      if (line.number > logStart_ && line.level == level) found.push_back(line.text);
    }
    return found;
  }
  [[nodiscard]] std::vector<std::string> errors() const { return lines(log::Level::error); }

  // The copies of damaged files in the test's folder, by name.
  [[nodiscard]] std::vector<fs::path> damagedCopies() const {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal")) {
        found.push_back(entry.path());
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path dir_;                     // the test's own temporary folder
  fs::path file_;                    // the store's file in it
  unsigned long long logStart_ = 0;  // number of the last log line before the test
};

// --- reads and writes ------------------------------------------------------------------------

TEST_F(PrefsStoreTest, KeyNeverWrittenReadsZero) {
  PrefsStore store(file_);
  EXPECT_EQ(store.getInt("TotalCash"), 0);
  EXPECT_EQ(store.getFloat("Volume"), 0.0f);
  EXPECT_EQ(store.getInt(""), 0);
  EXPECT_EQ(store.size(), 0u);  // reading adds no key
  EXPECT_TRUE(errors().empty());
}

TEST_F(PrefsStoreTest, WriteIsSeenByTheNextReadAndTheLastWriteWins) {
  PrefsStore store(file_);
  store.setInt("Vehicle3", 0);
  store.setInt("Vehicle3", 1);
  store.setFloat("musicVolume", 1.0f);
  store.setFloat("musicVolume", 0.25f);
  EXPECT_EQ(store.getInt("Vehicle3"), 1);
  EXPECT_EQ(store.getFloat("musicVolume"), 0.25f);
  EXPECT_EQ(store.size(), 2u);
}

TEST_F(PrefsStoreTest, KeysAreCaseSensitive) {
  {
    PrefsStore store(file_);
    store.setInt("Volume", 7);
    EXPECT_EQ(store.getInt("volume"), 0);
    EXPECT_EQ(store.getInt("VOLUME"), 0);
    store.setInt("volume", 3);
    EXPECT_EQ(store.getInt("Volume"), 7);
    EXPECT_EQ(store.getInt("volume"), 3);
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.getInt("Volume"), 7);
  EXPECT_EQ(reopened.getInt("volume"), 3);
  EXPECT_EQ(reopened.size(), 2u);
}

TEST_F(PrefsStoreTest, ReopenFindsEveryIntIncludingTheExtremes) {
  const std::vector<std::pair<std::string, int>> values = {
      {"TotalCash", 125000}, {"Once1", 1},     {"MyControl", 0}, {"debt", -1},
      {"low", -987654321},   {"min", INT_MIN}, {"max", INT_MAX},
  };
  {
    PrefsStore store(file_);
    for (const auto& [key, value] : values) store.setInt(key, value);
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.size(), values.size());
  for (const auto& [key, value] : values) EXPECT_EQ(reopened.getInt(key), value) << key;
  EXPECT_TRUE(errors().empty());
}

TEST_F(PrefsStoreTest, ReopenFindsEveryFloatBitForBit) {
  const std::vector<float> values = {
      1.0f,
      0.1f,
      1.0f / 3.0f,
      -0.0f,
      std::numeric_limits<float>::denorm_min(),
      FLT_MIN,
      -FLT_MIN,
      FLT_MAX,
      -FLT_MAX,
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      16777217.0f,
      0.7f,
  };
  {
    PrefsStore store(file_);
    for (std::size_t i = 0; i < values.size(); ++i) {
      store.setFloat("f" + std::to_string(i), values[i]);
    }
  }
  PrefsStore reopened(file_);
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened.getFloat("f" + std::to_string(i))),
              std::bit_cast<std::uint32_t>(values[i]))
        << "value " << values[i];
  }
  // A float with no fraction stays a float key on disk.
  EXPECT_EQ(querySql(file_, "SELECT typeof(value) FROM prefs WHERE key = 'f0'"), "real");
}

TEST_F(PrefsStoreTest, UnusualKeysRoundTrip) {
  const std::vector<std::string> keys = {"",
                                         "clé du cœur",
                                         std::string("a\0b", 3),
                                         "a",
                                         std::string(PrefsStore::kMaxKeyBytes, 'k'),
                                         "Vehicle12"};
  {
    PrefsStore store(file_);
    for (std::size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 1);
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(reopened.getInt(keys[i]), static_cast<int>(i) + 1) << "key #" << i;
  }
}

// --- types -----------------------------------------------------------------------------------

TEST_F(PrefsStoreTest, KeyTakesTheTypeOfItsLastWriteAcrossReopen) {
  {
    PrefsStore store(file_);
    store.setInt("Volume", 1);
    store.setFloat("Volume", 0.25f);
    store.setFloat("TotalCash", 2.0f);
    store.setInt("TotalCash", 3);
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.getFloat("Volume"), 0.25f);
  EXPECT_EQ(reopened.getInt("Volume"), 0);
  EXPECT_EQ(reopened.getInt("TotalCash"), 3);
  EXPECT_EQ(querySql(file_, "SELECT typeof(value) FROM prefs WHERE key = 'Volume'"), "real");
  EXPECT_EQ(querySql(file_, "SELECT typeof(value) FROM prefs WHERE key = 'TotalCash'"), "integer");
}

TEST_F(PrefsStoreTest, IntKeyReadAsFloatIsTheNearestFloat) {
  PrefsStore store(file_);
  store.setInt("one", 1);
  store.setInt("minus", -7);
  store.setInt("big", 16777217);  // 2^24 + 1 has no float of its own
  store.setInt("max", INT_MAX);
  EXPECT_EQ(store.getFloat("one"), 1.0f);
  EXPECT_EQ(store.getFloat("minus"), -7.0f);
  EXPECT_EQ(store.getFloat("big"), 16777216.0f);
  EXPECT_EQ(store.getFloat("max"), 2147483648.0f);
}

TEST_F(PrefsStoreTest, FloatKeyReadAsIntIsTruncatedAndClamped) {
  PrefsStore store(file_);
  store.setFloat("up", 2.9f);
  store.setFloat("down", -2.9f);
  store.setFloat("huge", 1e20f);
  store.setFloat("tiny", -1e20f);
  store.setFloat("inf", std::numeric_limits<float>::infinity());
  store.setFloat("edge", -2147483648.0f);
  EXPECT_EQ(store.getInt("up"), 2);
  EXPECT_EQ(store.getInt("down"), -2);
  EXPECT_EQ(store.getInt("huge"), INT_MAX);
  EXPECT_EQ(store.getInt("tiny"), INT_MIN);
  EXPECT_EQ(store.getInt("inf"), INT_MAX);
  EXPECT_EQ(store.getInt("edge"), INT_MIN);
}

// --- the file --------------------------------------------------------------------------------

TEST_F(PrefsStoreTest, CreatesMissingParentFolders) {
  const fs::path file = dir_ / "share" / "mudhaul" / "prefs.db";
  {
    PrefsStore store(file);
    store.setInt("accept", 1);
  }
  EXPECT_TRUE(fs::is_regular_file(file));
  PrefsStore reopened(file);
  EXPECT_EQ(reopened.getInt("accept"), 1);
  EXPECT_TRUE(errors().empty());
}

TEST_F(PrefsStoreTest, KeepsAWriteAheadLogWhileOpenAndFoldsItInOnClose) {
  {
    PrefsStore store(file_);
    store.setInt("Once1", 1);
    EXPECT_EQ(querySql(file_, "PRAGMA journal_mode"), "wal");
    EXPECT_TRUE(fs::exists(withSuffix(file_, "-wal")));
  }
  EXPECT_FALSE(fs::exists(withSuffix(file_, "-wal")));  // the database was closed
  EXPECT_EQ(querySql(file_, "SELECT value FROM prefs WHERE key = 'Once1'"), "1");
}

// --- durability --------------------------------------------------------------------------------

constexpr int kKilledKeys = 150;

void writeManyKeys(PrefsStore& store) {
  for (int i = 0; i < kKilledKeys; ++i) {
    store.setInt("level" + std::to_string(i), i + 1);
    store.setFloat("speed" + std::to_string(i), static_cast<float>(i) * 0.1f);
  }
}

void expectManyKeys(const PrefsStore& store) {
  EXPECT_EQ(store.size(), 2u * kKilledKeys);
  for (int i = 0; i < kKilledKeys; ++i) {
    EXPECT_EQ(store.getInt("level" + std::to_string(i)), i + 1) << i;
    EXPECT_EQ(store.getFloat("speed" + std::to_string(i)), static_cast<float>(i) * 0.1f) << i;
  }
}

TEST_F(PrefsStoreTest, EveryWriteSurvivesTheProcessKillingItselfRightAfter) {
  const int status = runInChild([&] {
    PrefsStore store(file_);
    writeManyKeys(store);
    std::raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  EXPECT_TRUE(fs::exists(withSuffix(file_, "-wal")));  // never closed: recovery reads the log
  PrefsStore reopened(file_);
  expectManyKeys(reopened);
  EXPECT_TRUE(errors().empty());
}

TEST_F(PrefsStoreTest, EveryWriteSurvivesTheProcessBeingKilledRightAfter) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    PrefsStore store(file_);
    writeManyKeys(store);
    const char done = 'w';
    if (write(ready[1], &done, 1) != 1) _exit(2);
    for (;;) pause();  // waits for SIGKILL
  }
  close(ready[1]);
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  PrefsStore reopened(file_);
  expectManyKeys(reopened);
}

// --- damaged files -------------------------------------------------------------------------

struct DamageCase {
  const char* name;                             // test name
  std::function<void(const fs::path&)> damage;  // writes the damaged file
  const char* reason;                           // part of the reason the log must give
};

const DamageCase kDamageCases[] = {
    {"RandomBytes",
     [](const fs::path& file) {
       std::mt19937 random(12345);
       std::string bytes(8192, '\0');
       for (char& c : bytes) c = static_cast<char>(random());
       writeBytes(file, bytes);
     },
     "not a database"},
    {"TextFile", [](const fs::path& file) { writeBytes(file, "Volume=1\nTotalCash=1500\n"); },
     "not a database"},
    {"TruncatedHeader",
     [](const fs::path& file) {
       writeSoundStore(file);
       writeBytes(file, readBytes(file).substr(0, 50));
     },
     "malformed"},
    {"TruncatedPages",
     [](const fs::path& file) {
       writeSoundStore(file);
       writeBytes(file, readBytes(file).substr(0, 4096));
     },
     "malformed"},
    {"CorruptTablePage",
     [](const fs::path& file) {
       writeSoundStore(file);
       std::string bytes = readBytes(file);
       ASSERT_GE(bytes.size(), 8192u);
       std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 64, '\xff');
       writeBytes(file, bytes);
     },
     "integrity check: *** in database main *** Page 2"},
    {"OtherAppsDatabase",
     [](const fs::path& file) {
       runSql(file,
              "CREATE TABLE scores (player TEXT, points INTEGER);"
              "INSERT INTO scores VALUES ('ann', 10)");
     },
     "no table 'prefs'"},
    {"TableOfOtherColumns",
     [](const fs::path& file) {
       runSql(file,
              "CREATE TABLE prefs (name TEXT, amount REAL);"
              "INSERT INTO prefs VALUES ('Volume', 1.0)");
     },
     "table 'prefs' has columns (name TEXT, amount REAL)"},
    {"ColumnNamesOfAThousandBytes",
     [](const fs::path& file) {
       runSql(file, "CREATE TABLE prefs (" + std::string(1000, 'c') + " TEXT, v)");
     },
     "has columns (cccc"},
    {"TableOfOtherTypes",
     [](const fs::path& file) {
       runSql(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
     },
     "table 'prefs' has columns (key TEXT PRIMARY KEY, value INTEGER)"},
    {"TextValue",
     [](const fs::path& file) {
       runSql(file,
              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
              "INSERT INTO prefs VALUES ('Volume', 'loud')");
     },
     "'Volume' holds a value that is neither int nor float"},
    {"IntBeyond32Bits",
     [](const fs::path& file) {
       runSql(file,
              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
              "INSERT INTO prefs VALUES ('TotalCash', 10000000000)");
     },
     "'TotalCash' holds 10000000000, beyond 32 bits"},
};

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class DamagedFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideWithOneErrorAndTheStoreStartsOnDefaults) {
  GetParam().damage(file_);
  ASSERT_FALSE(HasFatalFailure());
  const std::string damagedBytes = readBytes(file_);
  const std::size_t errorsBefore = errors().size();  // none: making a sound store logs none
  {
    PrefsStore store(file_);
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.getInt("TotalCash"), 0);
    EXPECT_EQ(store.getFloat("Volume"), 0.0f);
    store.setInt("TotalCash", 900);
    store.setFloat("Volume", 0.75f);
  }
  const std::vector<fs::path> copies = damagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(std::regex_match(copies[0].filename().string(),
                               std::regex(R"(prefs\.db\.damaged-\d{8}-\d{6})")))
      << copies[0];
  EXPECT_TRUE(readBytes(copies[0]) == damagedBytes);  // kept as it was

  const std::vector<std::string> logged = errors();
  ASSERT_EQ(logged.size(), errorsBefore + 1);
  const std::string& line = logged.back();
  EXPECT_TRUE(contains(line, quoted(file_))) << line;
  EXPECT_TRUE(contains(line, quoted(copies[0]))) << line;
  EXPECT_TRUE(contains(line, GetParam().reason)) << line;
  EXPECT_LT(line.size(), 2 * log::kQuoteLimit + 200) << "quotes at most 200 bytes of the file";

  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.getInt("TotalCash"), 900);
  EXPECT_EQ(reopened.getFloat("Volume"), 0.75f);
  EXPECT_EQ(errors().size(), errorsBefore + 1);  // the fresh file is sound
  EXPECT_EQ(damagedCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(PrefsStoreTest, DamagedFilesWriteAheadLogGoesAsideWithIt) {
  writeBytes(file_, "not a database");
  writeBytes(withSuffix(file_, "-wal"), "not a log either");
  {
    PrefsStore store(file_);
    store.setInt("TotalCash", 10);
  }
  const std::vector<fs::path> copies = damagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(readBytes(withSuffix(copies[0], "-wal")), "not a log either");
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.getInt("TotalCash"), 10);
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(PrefsStoreTest, DamagedCopyTakesACounterWhenItsNameIsTaken) {
  // Copies stamped with this second and the next few exist already.
  for (int second = 0; second < 5; ++second) {
    writeBytes(dir_ / ("prefs.db.damaged-" + stampIn(second)), "an older copy");
  }
  writeBytes(file_, "not a database");
  PrefsStore store(file_);
  const std::vector<fs::path> copies = damagedCopies();
  ASSERT_EQ(copies.size(), 6u);
  int newCopies = 0;
  for (const fs::path& copy : copies) {
    if (readBytes(copy) == "an older copy") continue;
    ++newCopies;
    EXPECT_TRUE(std::regex_match(copy.filename().string(),
                                 std::regex(R"(prefs\.db\.damaged-\d{8}-\d{6}-1)")))
        << copy;
    EXPECT_EQ(readBytes(copy), "not a database");
  }
  EXPECT_EQ(newCopies, 1);
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(PrefsStoreTest, DamageTwiceKeepsBothCopies) {
  writeBytes(file_, "first damage");
  { PrefsStore store(file_); }
  writeBytes(file_, "second damage");
  { PrefsStore store(file_); }
  const std::vector<fs::path> copies = damagedCopies();
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> kept = {readBytes(copies[0]), readBytes(copies[1])};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
  EXPECT_EQ(errors().size(), 2u);
}

TEST_F(PrefsStoreTest, EmptyFileIsAFreshDatabaseNotDamage) {
  writeBytes(file_, "");
  {
    PrefsStore store(file_);
    store.setInt("accept", 1);
  }
  EXPECT_TRUE(damagedCopies().empty());
  EXPECT_TRUE(errors().empty());
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.getInt("accept"), 1);
}

// --- writes the store refuses ------------------------------------------------------------------

struct RefusedCase {
  const char* name;                                           // test name
  std::function<PrefsStore::WriteResult(PrefsStore&)> write;  // the write refused
  const char* reason;                                         // part of the reason
};

const RefusedCase kRefusedCases[] = {
    {"KeyOneByteTooLong",
     [](PrefsStore& store) {
       return store.setInt(std::string(PrefsStore::kMaxKeyBytes + 1, 'k'), 1);
     },
     "is longer than the 256 bytes a key may have"},
    {"KeyOfFiftyMegabytes",
     [](PrefsStore& store) { return store.setFloat(std::string(50'000'000, 'k'), 1.0f); },
     "kkk... (50000000 bytes)' is longer than the 256 bytes"},
    {"NaN",
     [](PrefsStore& store) {
       return store.setFloat("Volume", std::numeric_limits<float>::quiet_NaN());
     },
     "NaN cannot be saved under 'Volume'"},
};

void PrintTo(const RefusedCase& refused, std::ostream* out) { *out << refused.name; }

class RefusedWriteTest : public PrefsStoreTest,
                         public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedWriteTest, IsAnsweredWithOneShortErrorAndChangesNothing) {
  {
    PrefsStore store(file_);
    store.setFloat("Volume", 0.5f);
    const PrefsStore::WriteResult result = GetParam().write(store);
    EXPECT_EQ(result.outcome, PrefsStore::Outcome::refused);
    EXPECT_TRUE(contains(result.reason, GetParam().reason)) << result.reason;
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store.getFloat("Volume"), 0.5f);
    EXPECT_EQ(store.pendingCount(), 0u);
    const std::vector<std::string> logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(contains(logged[0], result.reason)) << logged[0];
    EXPECT_LT(logged[0].size(), log::kQuoteLimit + 100) << "quotes at most 200 bytes of the key";
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.size(), 1u);
  EXPECT_EQ(reopened.getFloat("Volume"), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedWriteTest, ::testing::ValuesIn(kRefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& p) {
                           return std::string(p.param.name);
                         });

// --- storage that cannot be written -------------------------------------------------------

// Every file below `dir` by name, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().string()] = readBytes(entry.path());
  }
  return files;
}

// Hands everything below `dir` to the ordinary user the children become.
void giveToOrdinaryUser(const fs::path& dir) {
  if (geteuid() != 0) return;
  EXPECT_EQ(lchown(dir.c_str(), kNobody, kNobody), 0);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    EXPECT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
  }
}

struct UnwritableCase {
  const char* name;                                  // test name
  const char* file;                                  // the store's file, under the test's folder
  bool withSettings;                                 // a store with 22 settings is there first
  std::function<void(const fs::path& dir)> block;    // makes it unwritable
  const char* cause;                                 // what the error and every pending write say
  std::function<void(const fs::path& dir)> unblock;  // makes it writable again, as its owner
};

const UnwritableCase kUnwritableCases[] = {
    {"ReadOnlyFile", "prefs.db", true,
     [](const fs::path& dir) { fs::permissions(dir / "prefs.db", kReadOnlyFile); },
     "it is read-only",
     [](const fs::path& dir) {
       fs::permissions(dir / "prefs.db", fs::perms::owner_read | fs::perms::owner_write);
     }},
    {"ReadOnlyFolderWithSettings", "prefs.db", true,
     [](const fs::path& dir) { fs::permissions(dir, kReadOnlyFolder); },
     "its folder cannot be written: Permission denied",
     [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_all); }},
    {"ReadOnlyFolderWithoutSettings", "prefs.db", false,
     [](const fs::path& dir) { fs::permissions(dir, kReadOnlyFolder); },
     "its folder cannot be written: Permission denied",
     [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_all); }},
    {"SymbolicLinkInItsPlace", "prefs.db", false,
     [](const fs::path& dir) {
       writeBytes(dir / "elsewhere", "someone else's file");
       fs::create_symlink(dir / "elsewhere", dir / "prefs.db");
     },
     "it is a symbolic link, which the store never follows",
     [](const fs::path& dir) { fs::remove(dir / "prefs.db"); }},
    {"FileInPlaceOfItsFolder", "data/prefs.db", false,
     [](const fs::path& dir) { writeBytes(dir / "data", "a file where the folder should be"); },
     "cannot create folder", [](const fs::path& dir) { fs::remove(dir / "data"); }},
};

void PrintTo(const UnwritableCase& unwritable, std::ostream* out) { *out << unwritable.name; }

class UnwritableStoreTest : public PrefsStoreTest,
                            public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableStoreTest, IsSaidOnceAndItsWritesArePendingUntilTheyCanLand) {
  const UnwritableCase& c = GetParam();
  const fs::path file = dir_ / c.file;
  if (c.withSettings) writeSoundStore(file);
  c.block(dir_);
  giveToOrdinaryUser(dir_);
  const std::map<std::string, std::string> before = snapshot(dir_);
  const int status = runInChild([&] {
    if (!becomeOrdinaryUser()) _exit(kCannotDropPrivileges);
    PrefsStore store(file);
    std::vector<std::string> logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(contains(logged[0], "cannot write " + quoted(file))) << logged[0];
    EXPECT_TRUE(contains(logged[0], c.cause)) << logged[0];
    EXPECT_TRUE(contains(logged[0], "kept in memory and saved once it can be written"))
        << logged[0];
    EXPECT_EQ(contains(logged[0], "read 22 settings from it"), c.withSettings) << logged[0];
    EXPECT_EQ(store.getInt("TotalCash"), c.withSettings ? 1500 : 0);

    const PrefsStore::WriteResult cash = store.setInt("TotalCash", 100);
    EXPECT_EQ(cash.outcome, PrefsStore::Outcome::pending);
    EXPECT_TRUE(contains(cash.reason, c.cause)) << cash.reason;
    EXPECT_EQ(store.setFloat("musicVolume", 0.25f).outcome, PrefsStore::Outcome::pending);
    EXPECT_FALSE(store.savePending());
    EXPECT_EQ(store.getInt("TotalCash"), 100);
    EXPECT_EQ(store.getFloat("musicVolume"), 0.25f);
    EXPECT_EQ(store.pendingCount(), 2u);
    EXPECT_EQ(errors().size(), 1u) << "said once, not at every write";
    EXPECT_TRUE(snapshot(dir_) == before) << "nothing on disk changed";

    c.unblock(dir_);
    EXPECT_TRUE(store.savePending());
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_EQ(errors().size(), 1u);
    const std::vector<std::string> said = lines(log::Level::info);
    ASSERT_FALSE(said.empty());
    EXPECT_TRUE(contains(said.back(),
                         "saved 2 settings to " + quoted(file) + ", which can be written again"))
        << said.back();
  });
  if (exitedWith(status, kCannotDropPrivileges)) GTEST_SKIP() << "cannot drop root's rights";
  EXPECT_TRUE(exitedWith(status, 0)) << "status " << status;
  if (fs::exists(dir_ / "elsewhere")) {
    EXPECT_EQ(readBytes(dir_ / "elsewhere"), "someone else's file") << "a link is not followed";
  }
  PrefsStore reopened(file);
  EXPECT_EQ(reopened.getInt("TotalCash"), 100);
  EXPECT_EQ(reopened.getFloat("musicVolume"), 0.25f);
  EXPECT_EQ(reopened.getInt("level7"), c.withSettings ? 1 : 0);
  EXPECT_TRUE(damagedCopies().empty()) << "unwritable is not damaged";
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableStoreTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const ::testing::TestParamInfo<UnwritableCase>& p) {
                           return std::string(p.param.name);
                         });

// --- another process holding the lock -------------------------------------------------------

TEST_F(PrefsStoreTest, WritesWhileAnotherProcessHoldsTheLockArePendingAndLandWithTheNextWrite) {
  {
    PrefsStore store(file_);
    store.setInt("before", 1);
    test::LockHolder lock(file_);
    const PrefsStore::WriteResult during = store.setInt("during", 11);
    EXPECT_EQ(during.outcome, PrefsStore::Outcome::pending);
    EXPECT_EQ(during.reason, "database is locked");
    EXPECT_EQ(store.setFloat("alsoDuring", 0.5f).outcome, PrefsStore::Outcome::pending);
    EXPECT_FALSE(store.savePending());
    EXPECT_EQ(store.getInt("during"), 11);
    EXPECT_EQ(querySql(file_, "SELECT count(*) FROM prefs"), "1") << "only 'before' is on disk";
    const std::vector<std::string> logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(
        contains(logged[0], "could not save 'during' to " + quoted(file_) + ": database is locked"))
        << logged[0];

    lock.release();
    EXPECT_EQ(store.setInt("after", 3).outcome, PrefsStore::Outcome::saved);
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_EQ(errors().size(), 1u);
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.getInt("before"), 1);
  EXPECT_EQ(reopened.getInt("during"), 11);
  EXPECT_EQ(reopened.getFloat("alsoDuring"), 0.5f);
  EXPECT_EQ(reopened.getInt("after"), 3);
}

// --- holding the saved data -----------------------------------------------------------------

TEST_F(PrefsStoreTest, WritesWhileSavingIsHeldAreReadBackNeverSavedAndDroppedOnResuming) {
  {
    PrefsStore store(file_);
    store.setInt("TotalCash", 1000);
    store.setInt("level0", 0);
    test::LockHolder lock(file_);
    EXPECT_EQ(store.setInt("level0", 1).outcome, PrefsStore::Outcome::pending);
    store.holdSaving();
    EXPECT_TRUE(store.savingHeld());
    const PrefsStore::WriteResult held = store.setInt("TotalCash", 2000);
    EXPECT_EQ(held.outcome, PrefsStore::Outcome::held);
    store.setInt("level0", 7);
    store.setFloat("bestTime0", 47.5f);
    EXPECT_EQ(store.getInt("TotalCash"), 2000) << "read back at once";
    EXPECT_EQ(store.getInt("level0"), 7);
    EXPECT_EQ(store.size(), 3u);

    lock.release();
    EXPECT_TRUE(store.savePending()) << "the write pending before the hold still lands";
    EXPECT_EQ(querySql(file_, "SELECT value FROM prefs WHERE key = 'level0'"), "1");
    EXPECT_EQ(querySql(file_, "SELECT count(*) FROM prefs WHERE key = 'bestTime0'"), "0");

    store.holdSaving();  // held already: the copy stays
    EXPECT_EQ(store.getInt("TotalCash"), 2000);
    store.resumeSaving();
    EXPECT_FALSE(store.savingHeld());
    EXPECT_EQ(store.getInt("TotalCash"), 1000) << "the held writes are gone";
    EXPECT_EQ(store.getInt("level0"), 1);
    EXPECT_EQ(store.getFloat("bestTime0"), 0.0f);
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(store.setInt("TotalCash", 1500).outcome, PrefsStore::Outcome::saved)
        << "saving again";
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.getInt("TotalCash"), 1500);
  EXPECT_EQ(reopened.getInt("level0"), 1);
  EXPECT_EQ(reopened.size(), 2u);
}

TEST_F(PrefsStoreTest, AWriteWaitsOutALockThatIsLetGoWithinTheBusyTimeout) {
  PrefsStore store(file_);
  test::LockHolder lock(file_);
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(PrefsStore::kBusyTimeoutMs / 10));
    lock.release();
  });
  const PrefsStore::WriteResult written = store.setInt("TotalCash", 700);
  letGo.join();
  EXPECT_EQ(written.outcome, PrefsStore::Outcome::saved) << written.reason;
  EXPECT_TRUE(errors().empty());
}

// The game's own file is a WAL database, which another process's lock leaves readable; a file
// in a rollback journal, as another program may have left it, cannot even be read meanwhile.
TEST_F(PrefsStoreTest, ALockHeldAtStartIsSaidOnceAndWritesLandOnceItGoes) {
  struct Start {
    const char* name;        // what is there before the lock
    bool gameFile;           // the game's store with 22 settings; else nothing at all
    const char* firstError;  // what the one error says
  };
  const Start kStarts[] = {
      {"the game's file", true, "could not save 'TotalCash' to"},
      {"a new file", false, "cannot write"},
  };
  for (const Start& start : kStarts) {
    SCOPED_TRACE(start.name);
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      fs::remove(withSuffix(file_, suffix), ec);
    if (start.gameFile) writeSoundStore(file_);
    logStart_ = log::recent().back().number;
    {
      test::LockHolder lock(file_);
      PrefsStore store(file_);
      EXPECT_EQ(store.getInt("level3"), start.gameFile ? 1 : 0);
      const PrefsStore::WriteResult cash = store.setInt("TotalCash", 2500);
      EXPECT_EQ(cash.outcome, PrefsStore::Outcome::pending);
      EXPECT_EQ(cash.reason, "database is locked");
      EXPECT_EQ(store.getInt("TotalCash"), 2500);
      const std::vector<std::string> logged = errors();
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_TRUE(contains(logged[0], start.firstError)) << logged[0];
      EXPECT_TRUE(contains(logged[0], "database is locked")) << logged[0];
      lock.release();
      EXPECT_TRUE(store.savePending());
      EXPECT_EQ(errors().size(), 1u);
    }
    PrefsStore reopened(file_);
    EXPECT_EQ(reopened.getInt("TotalCash"), 2500);
    EXPECT_EQ(reopened.getInt("level3"), start.gameFile ? 1 : 0);
  }
}

// --- a full disk --------------------------------------------------------------------------------

TEST_F(PrefsStoreTest, AWriteOnAFullDiskIsPendingAndLandsWithTheNextWrite) {
  {
    PrefsStore store(file_);
    store.setInt("Vehicle0", 1);
    {
      const FullDisk full;
      const PrefsStore::WriteResult cash = store.setInt("TotalCash", 2500);
      EXPECT_EQ(cash.outcome, PrefsStore::Outcome::pending);
      EXPECT_EQ(cash.reason, "disk I/O error (files may not grow past 0 bytes here)");
    }
    EXPECT_EQ(store.getInt("TotalCash"), 2500);
    const std::vector<std::string> logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(contains(logged[0], "could not save 'TotalCash'")) << logged[0];
    EXPECT_EQ(store.setFloat("Volume", 0.5f).outcome, PrefsStore::Outcome::saved);
    EXPECT_EQ(errors().size(), 1u);
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.getInt("Vehicle0"), 1);
  EXPECT_EQ(reopened.getFloat("Volume"), 0.5f);
  EXPECT_EQ(reopened.getInt("TotalCash"), 2500);
}

// A limit the database can stay under once its log is folded in: every write lands.
TEST_F(PrefsStoreTest, AFileSizeLimitTheLogOutgrowsCostsNoWrite) {
  PrefsStore store(file_);
  store.setInt("TotalCash", 0);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  int pending = 0;
  for (int i = 1; i <= 200; ++i) {
    if (store.setInt("TotalCash", i).outcome != PrefsStore::Outcome::saved) ++pending;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(querySql(file_, "SELECT value FROM prefs WHERE key = 'TotalCash'"), "200");
}

}  // namespace
}  // namespace mh::engine
