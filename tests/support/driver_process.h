#pragma once
// The real game binary under its automation driver, talked to through pipes, and matchers for
// its JSON replies.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/test_engine.h"

namespace mh::test {

using nlohmann::json;

/// Whether `actual` holds everything `expected` does: objects may have more keys, lists
/// must have the same length, numbers agree to single precision.
::testing::AssertionResult contains(const json& actual, const json& expected,
                                    const std::string& where = "");
/// Whether the reply is an error, with one of the driver's codes, whose text holds `fragment`.
::testing::AssertionResult isError(const json& reply, const std::string& fragment);
/// The same, and its code is `code` ("bad_field", "limit", ...).
::testing::AssertionResult isError(const json& reply, const std::string& code,
                                   const std::string& fragment);

/// `mudhaul --automate` with its own data folder, talked to through pipes.
class DriverProcess {
 public:
  /// `dataDir` empty: a fresh folder of its own; `assets` empty: the game's own scenes.
  explicit DriverProcess(const std::vector<std::string>& extra = {},
                         const std::filesystem::path& dataDir = {},
                         const std::string& assets = MUDHAUL_TEST_ASSETS "/automation");
  ~DriverProcess();
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  /// Sends one line and answers the reply line, parsed.
  json send(const std::string& line);
  /// The next line of standard output, or nothing at its end.
  std::optional<std::string> readLine();
  /// Closes standard input and answers the exit status.
  int finish();
  int waitForExit();
  /// Sends `sig` to the game.
  void sendSignal(int sig) const;
  /// From now on no file the game writes may grow past `bytes`, as under `ulimit -f`
  /// (RLIM_INFINITY lifts the limit again).
  void limitFileSize(rlim_t bytes) const;
  [[nodiscard]] std::string stderrText() const;
  [[nodiscard]] pid_t pid() const noexcept { return pid_; }

 private:
  TempDir data_;
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string buffer_;
};

}  // namespace mh::test
