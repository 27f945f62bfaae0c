// The sky: the sun's disc drawn where the sun stands when the camera looks at it, and with
// the sky's cheaper program (no disc) only when the sun is out of view; the sky down to the
// horizon and the fog's colour below it.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/gl.h"
#include "frontend/scene_renderer.h"
#include "frontend/window.h"
#include "support/test_engine.h"

namespace mh::frontend {
namespace {

using nlohmann::json;

// How many pixels of the view are white (the disc; nothing else in the sky is).
int whitePixels(int width, int height) {
  std::vector<unsigned char> p(static_cast<std::size_t>(width * height * 3));
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, p.data());
  int white = 0;
  for (std::size_t k = 0; k + 2 < p.size(); k += 3)
    if (p[k] >= 250 && p[k + 1] >= 250 && p[k + 2] >= 250) ++white;
  return white;
}

// A sun high in the south and a camera pitched `pitch` degrees down (up when negative) and
// turned `yaw` degrees from due north (the sun is at 180).
json scene(float pitch, float yaw) {
  return {{"objects",
           {{{"name", "Sun"},
             {"rotation", {35, 0, 0}},
             {"components", {{{"type", "Light"}, {"kind", "directional"}}}}},
            {{"name", "Eye"},
             {"rotation", {pitch, yaw, 0}},
             {"components", {{{"type", "CharacterCamera"}}}}}}}};
}

// The camera looking `yaw` degrees round from the sun, at its height.
json sky(float yaw) { return scene(-35, 180 + yaw); }

// A scene renderer drawing into a hidden window; no window (and `error` says why) where
// none opens.
struct HiddenView {
  test::TestEngine engine;
  std::string error;
  std::unique_ptr<Window> window;
  std::unique_ptr<SceneRenderer> renderer;

  HiddenView() {
    WindowOptions options;
    options.hidden = true;
    window = Window::open(*engine, options, error);
    if (window) renderer = std::make_unique<SceneRenderer>(*engine, *window);
  }
  // Loads `scene` and draws it, finished.
  void draw(const char* scene) {
    engine.loadNow(scene);
    renderer->draw();
    glFinish();
  }
};

TEST(SkyDisc, ShowsWhereTheSunIsInViewAndGoesWithItOutOfView) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  HiddenView view;
  ASSERT_TRUE(view.window) << view.error;
  struct Case {
    const char* scene;
    const char* what;
    bool disc;  // the sun's disc in view
  };
  const Case cases[] = {{"Ahead", "looking at it", true},
                        {"Aside", "the sun near the view's edge", true},
                        {"Away", "turned away", false}};
  view.engine.setBuild({{"Ahead", sky(0)}, {"Aside", sky(38)}, {"Away", sky(120)}});
  for (const Case& c : cases) {
    view.draw(c.scene);
    const auto [w, h] = view.window->drawableSize();
    const int white = whitePixels(w, h);
    if (c.disc)
      EXPECT_GT(white, 50) << c.what << ": the disc";
    else
      EXPECT_EQ(white, 0) << c.what << ": only sky";
  }
}

// A camera pitched `pitch` degrees down (up when negative), turned away from the sun.
json eye(float pitch) { return scene(pitch, 0); }

// How far each row's middle pixel is from `colour` (the sum over the channels), top row first.
std::vector<int> rowsFrom(const std::array<int, 3>& colour, int width, int height) {
  std::vector<int> out;
  for (int y = height - 1; y >= 0; --y) {
    unsigned char p[3] = {};
    glReadPixels(width / 2, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    out.push_back(std::abs(p[0] - colour[0]) + std::abs(p[1] - colour[1]) +
                  std::abs(p[2] - colour[2]));
  }
  return out;
}

TEST(SkyHorizon, TheSkyReachesDownToTheHorizonAndTheFogShowsBelowIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  HiddenView view;
  ASSERT_TRUE(view.window) << view.error;
  view.engine.setBuild({{"Level", eye(0)}, {"Up", eye(-45)}, {"Down", eye(45)}});
  const auto [w, h] = view.window->drawableSize();
  // Nothing but the sky in these scenes: what the bottom row of a level view shows is the
  // clearing colour, the fog's.
  view.draw("Level");
  unsigned char fog[3] = {};
  glReadPixels(w / 2, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, fog);
  const std::array<int, 3> clear{fog[0], fog[1], fog[2]};
  const std::vector<int> level = rowsFrom(clear, w, h);
  // Five degrees above the horizon the sky is already bluer than the fog.
  const int fiveDegrees = h * 5 / 60;
  for (int y = 0; y < h / 2 - fiveDegrees; ++y) EXPECT_GT(level[y], 8) << "sky at row " << y;
  for (int y = h / 2 + 2; y < h; ++y) EXPECT_LE(level[y], 2) << "fog at row " << y;

  view.draw("Up");
  const std::vector<int> up = rowsFrom(clear, w, h);
  for (int y = 0; y < h; ++y) EXPECT_GT(up[y], 8) << "looking up, sky at row " << y;
  view.draw("Down");
  const std::vector<int> down = rowsFrom(clear, w, h);
  for (int y = 0; y < h; ++y) EXPECT_LE(down[y], 2) << "looking down, fog at row " << y;
}

}  // namespace
}  // namespace mh::frontend
