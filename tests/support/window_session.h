#pragma once
// The real game under its automation driver in a desktop window (under the virtual display
// the test command starts), with screenshots read back as pixels and the window reached
// through X as a player's desktop would (resize, keys, close).

#include <filesystem>
#include <string>
#include <vector>

#include "support/driver_process.h"

namespace mh::test {

/// A decoded screenshot: RGB, top row first. The pictures are kept in $MUDHAUL_SHOTS when it
/// names a folder (to look at them), else in a folder removed after the test.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  struct Pixel {
    int r = 0, g = 0, b = 0;
  };
  [[nodiscard]] Pixel at(int x, int y) const;
  /// How many pixels of the rectangle [x0, x1) x [y0, y1) pass `test`.
  template <class Test>
  [[nodiscard]] int count(int x0, int y0, int x1, int y1, Test test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }
  /// Rain streaks: pixels in the rectangle brighter by `by` than both pixels `gap` to their
  /// left and right, in a line of such pixels running down.
  [[nodiscard]] int brightMarks(int x0, int y0, int x1, int y1, int gap = 3, int by = 10) const;
};

class WindowSession {
 public:
  /// The game's own scenes, in a window of its default size (or `size`, "WxH"), with its
  /// saved data in a fresh folder (or `dataDir`).
  explicit WindowSession(const std::vector<std::string>& extra = {}, const std::string& size = "",
                         const std::filesystem::path& dataDir = {});

  json send(const json& command) { return driver_.send(command.dump()); }
  [[nodiscard]] ::testing::AssertionResult ok(const json& command);
  json get(const std::string& ref) { return send({{"op", "get"}, {"ref", ref}})["value"]; }
  /// Takes a screenshot and reads it back; an empty picture when either failed (said in
  /// the test's output).
  Picture screenshot(const std::string& name);
  [[nodiscard]] ::testing::AssertionResult waitForScene(const std::string& name);
  /// A tap at (x, y) of the 1280x720 reference screen; what it reached (null: nothing).
  json tap(double x, double y) { return send({{"op", "tap"}, {"x", x}, {"y", y}})["value"]; }
  /// A key pressed and let go, as the player does.
  [[nodiscard]] ::testing::AssertionResult typeKey(const std::string& key);
  /// Closes the full-screen ad that is up, if one is (a weather switch shows one), as its
  /// player would; fails the test when the close is refused.
  void closeAnyAd();

  // The window as the desktop sees it (X).
  [[nodiscard]] bool resize(int width, int height);
  [[nodiscard]] bool pressKey(const char* keysym);
  [[nodiscard]] bool close();

  int finish() { return driver_.finish(); }
  int waitForExit() { return driver_.waitForExit(); }

 private:
  TempDir pictures_;
  DriverProcess driver_;
};

}  // namespace mh::test
