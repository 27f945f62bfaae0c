#include "support/driver_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace mh::test {

::testing::AssertionResult contains(const json& actual, const json& expected,
                                    const std::string& where) {
  if (expected.is_object()) {
    if (!actual.is_object())
      return ::testing::AssertionFailure() << where << " is not an object: " << actual;
    for (const auto& [key, value] : expected.items()) {
      if (!actual.contains(key))
        return ::testing::AssertionFailure() << where << " lacks \"" << key << "\": " << actual;
      auto r = contains(actual[key], value, where + "." + key);
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (expected.is_array()) {
    if (!actual.is_array() || actual.size() != expected.size())
      return ::testing::AssertionFailure()
             << where << ": expected " << expected << ", found " << actual;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      auto r = contains(actual[i], expected[i], where + "[" + std::to_string(i) + "]");
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (expected.is_number() && actual.is_number()) {
    const double a = actual.get<double>(), e = expected.get<double>();
    if (std::fabs(a - e) <= 1e-5 * std::max(1.0, std::fabs(e)))
      return ::testing::AssertionSuccess();
  } else if (actual == expected) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << where << ": expected " << expected << ", found " << actual;
}

::testing::AssertionResult isError(const json& reply, const std::string& fragment) {
  static const std::set<std::string> kCodes = {"parse_error", "unknown_op",    "bad_field",
                                               "no_such_ref", "ambiguous_ref", "fault",
                                               "failed",      "limit"};
  if (reply.value("ok", true) != false || !reply.contains("error") || !reply["error"].is_string())
    return ::testing::AssertionFailure() << "expected an error, found " << reply;
  if (!reply.contains("code") || !reply["code"].is_string() || !kCodes.contains(reply["code"]))
    return ::testing::AssertionFailure() << "the error has none of the driver's codes: " << reply;
  const std::string error = reply["error"].get<std::string>();
  if (error.find(fragment) == std::string::npos)
    return ::testing::AssertionFailure()
           << "the error \"" << error << "\" does not say \"" << fragment << "\"";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult isError(const json& reply, const std::string& code,
                                   const std::string& fragment) {
  auto result = isError(reply, fragment);
  if (!result) return result;
  if (reply["code"] != code)
    return ::testing::AssertionFailure() << "expected code " << code << ", found " << reply;
  return result;
}

DriverProcess::DriverProcess(const std::vector<std::string>& extra,
                             const std::filesystem::path& dataDir, const std::string& assets) {
  std::vector<std::string> args = {MUDHAUL_BINARY, "--automate", "--data-dir",
                                   (dataDir.empty() ? data_.path() / "data" : dataDir).string()};
  if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
  args.insert(args.end(), extra.begin(), extra.end());
  int in[2], out[2];
  // Close-on-exec: a game started later must not hold this one's input open past finish().
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  const std::string errFile = (data_.path() / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, MUDHAUL_BINARY, &actions, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " MUDHAUL_BINARY);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  toChild_ = in[1];
  fromChild_ = out[0];
}
DriverProcess::~DriverProcess() {
  if (toChild_ >= 0) close(toChild_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (fromChild_ >= 0) close(fromChild_);
}
json DriverProcess::send(const std::string& line) {
  const std::string text = line + "\n";
  if (write(toChild_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    throw std::runtime_error("the driver stopped reading");
  const auto reply = readLine();
  if (!reply) throw std::runtime_error("no reply to " + line + "; stderr: " + stderrText());
  return json::parse(*reply);
}

std::optional<std::string> DriverProcess::readLine() {
  while (true) {
    const auto newline = buffer_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      return line;
    }
    pollfd p{fromChild_, POLLIN, 0};
    // Generous: the binary runs under the sanitisers on a shared machine.
    if (poll(&p, 1, 120000) <= 0) return std::nullopt;
    char chunk[4096];
    const ssize_t n = read(fromChild_, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

int DriverProcess::finish() {
  close(toChild_);
  toChild_ = -1;
  return waitForExit();
}

int DriverProcess::waitForExit() {
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void DriverProcess::sendSignal(int sig) const { kill(pid_, sig); }

void DriverProcess::limitFileSize(rlim_t bytes) const {
  rlimit limit{};
  // The soft limit only, so that a later call may lift it again.
  if (prlimit(pid_, RLIMIT_FSIZE, nullptr, &limit) != 0) limit.rlim_max = RLIM_INFINITY;
  limit.rlim_cur = bytes;
  if (prlimit(pid_, RLIMIT_FSIZE, &limit, nullptr) != 0)
    throw std::runtime_error("cannot limit the game's file size");
}

std::string DriverProcess::stderrText() const {
  std::ifstream in(data_.path() / "stderr.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace mh::test
