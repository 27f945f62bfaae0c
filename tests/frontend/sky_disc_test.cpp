// The sun's disc: drawn where the sun stands when the camera looks at it, and with the sky's
// cheaper program (no disc) only when the sun is out of view.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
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

// A sun high in the south and a camera looking `yaw` degrees round from it, at its height.
json sky(float yaw) {
  return {{"objects",
           {{{"name", "Sun"},
             {"rotation", {35, 0, 0}},
             {"components", {{{"type", "Light"}, {"kind", "directional"}}}}},
            {{"name", "Eye"},
             {"rotation", {-35, 180 + yaw, 0}},
             {"components", {{{"type", "CharacterCamera"}}}}}}}};
}

TEST(SkyDisc, ShowsWhereTheSunIsInViewAndGoesWithItOutOfView) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  test::TestEngine engine;
  WindowOptions options;
  options.hidden = true;
  std::string error;
  const auto window = Window::open(*engine, options, error);
  ASSERT_TRUE(window) << error;
  SceneRenderer renderer(*engine, *window);
  struct Case {
    const char* scene;
    const char* what;
    bool disc;  // the sun's disc in view
  };
  const Case cases[] = {{"Ahead", "looking at it", true},
                        {"Aside", "the sun near the view's edge", true},
                        {"Away", "turned away", false}};
  engine.setBuild({{"Ahead", sky(0)}, {"Aside", sky(38)}, {"Away", sky(120)}});
  for (const Case& c : cases) {
    engine.loadNow(c.scene);
    renderer.draw();
    glFinish();
    const auto [w, h] = window->drawableSize();
    const int white = whitePixels(w, h);
    if (c.disc)
      EXPECT_GT(white, 50) << c.what << ": the disc";
    else
      EXPECT_EQ(white, 0) << c.what << ": only sky";
  }
}

}  // namespace
}  // namespace mh::frontend
