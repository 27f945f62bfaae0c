// Links the game opens: only http, https and mailto links reach the desktop's handler, as one
// argument each; anything else is refused with one error.
#include "engine/services/app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_engine.h"

namespace mh {
namespace {

namespace fs = std::filesystem;

struct RefusedLink {
  std::string url;     // what a button's binding asked to open
  const char* reason;  // what the error says
};

const RefusedLink kRefused[] = {
    {"--help", "it does not start with http:, https: or mailto:"},
    {"-x https://mudhaul.example.org", "it does not start with http:, https: or mailto:"},
    {"", "it does not start with http:, https: or mailto:"},
    {"mudhaul.example.org/rate", "it does not start with http:, https: or mailto:"},
    {"file:///etc/passwd", "it does not start with http:, https: or mailto:"},
    {"javascript:alert(1)", "it does not start with http:, https: or mailto:"},
    {"https:", "nothing follows its scheme"},
    {"https://mudhaul.example.org/\n--version", "it holds a control character"},
    {std::string("https://mudhaul.example.org/\0x", 30), "it holds a control character"},
    {"-" + std::string(100'000, 'x'), "it does not start with http:, https: or mailto:"},
};

const std::vector<std::string> kOpened = {
    "https://mudhaul.example.org/rate", "HTTP://mudhaul.example.org/games",
    "mailto:drivers@mudhaul.example.org", "https://example.invalid/a b;$(rm -rf ~)"};

TEST(Links, OnlyHttpHttpsAndMailtoLinksAreOpenedAndEachOtherIsRefusedWithOneShortError) {
  test::TestEngine engine;
  for (const RefusedLink& link : kRefused) app::openUrl(link.url);
  for (const std::string& url : kOpened) app::openUrl(url);
  EXPECT_EQ(app::openedUrls(), kOpened);
  const std::vector<std::string> errors = engine.errors();
  ASSERT_EQ(errors.size(), std::size(kRefused));
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_NE(errors[i].find(kRefused[i].reason), std::string::npos) << errors[i];
    EXPECT_LT(errors[i].size(), 300u) << "quotes at most 200 bytes of the link";
  }
}

// A stand-in for the desktop's handler, first on PATH, that adds its arguments to a file, one
// a line, each run ending in "end".
class RecordingOpener {
 public:
  RecordingOpener() : path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    const fs::path script = dir_.path() / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" end >> '" << record().string()
                          << "'\n";
    chmod(script.c_str(), 0755);
    setenv("PATH", (dir_.path().string() + ":" + path_).c_str(), 1);
  }
  ~RecordingOpener() { setenv("PATH", path_.c_str(), 1); }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  /// What the runs recorded, once it ends with `last` (in real time: they are processes).
  [[nodiscard]] std::string recordedUpTo(const std::string& last) const {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string text;
    while (!text.ends_with(last) && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::ifstream in(record());
      std::stringstream read;
      read << in.rdbuf();
      text = read.str();
    }
    return text;
  }

 private:
  [[nodiscard]] fs::path record() const { return dir_.path() / "arguments"; }

  test::TempDir dir_;
  std::string path_;  // PATH as it was
};

TEST(Links, OnTheDesktopARefusedLinkNeverReachesTheHandlerAndAGoodOneIsItsOneArgument) {
  log::setEcho(false);
  const RecordingOpener opener;
  test::TempDir data;
  engine::EngineOptions options;
  options.dataDir = data.path();
  options.desktop = true;
  engine::Engine desktop(options);
  app::openUrl("--help");
  app::openUrl("-x https://mudhaul.example.org");
  app::openUrl("https://mudhaul.example.org/how to play");
  const std::string once = "https://mudhaul.example.org/how to play\nend\n";
  EXPECT_EQ(opener.recordedUpTo(once), once);
  EXPECT_EQ(app::openedUrls(), std::vector<std::string>{"https://mudhaul.example.org/how to play"});
}

}  // namespace
}  // namespace mh
