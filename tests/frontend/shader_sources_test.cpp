// The renderer's shaders keep to what phones' GL ES 3.0 has: each program also compiles and
// links with its first line saying `#version 300 es` (Mesa's desktop GL takes ES sources).
#include "frontend/shader_sources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frontend/shader_program.h"
#include "frontend/window.h"
#include "support/test_engine.h"

namespace mh::frontend {
namespace {

// The source with its version line swapped for the ES one; the rest is as the renderer has it.
std::string asEs(const char* source) {
  const std::string text(source);
  const std::string desktop = "#version 330 core";
  EXPECT_EQ(text.rfind(desktop, 0), 0u) << "a shader starts with its version line";
  return "#version 300 es" + text.substr(desktop.size());
}

TEST(ShaderSources, EveryProgramAlsoBuildsAsGlEs3) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  test::TestEngine engine;
  WindowOptions options;
  options.hidden = true;
  std::string error;
  const auto window = Window::open(*engine, options, error);
  ASSERT_TRUE(window) << error;
  struct Program {
    const char* name;
    const char* vertex;
    const char* fragment;
  };
  for (const Program& p :
       {Program{"objects", shaders::objectVertex(), shaders::objectFragment()},
        Program{"plain objects", shaders::objectVertex(), shaders::plainFragment()},
        Program{"terrain", shaders::terrainVertex(), shaders::terrainFragment()},
        Program{"sky", shaders::skyVertex(), shaders::skyFragment(false)},
        Program{"sunlit sky", shaders::skyVertex(), shaders::skyFragment(true)},
        Program{"shadows", shaders::shadowVertex(), shaders::shadowFragment()},
        Program{"particles", shaders::particleVertex(), shaders::particleFragment()},
        Program{"interface", shaders::uiVertex(), shaders::uiFragment()},
        Program{"flat interface", shaders::uiVertex(), shaders::plainFragment()}}) {
    const std::string vertex = asEs(p.vertex), fragment = asEs(p.fragment);
    EXPECT_NO_THROW(ShaderProgram(p.name, vertex.c_str(), fragment.c_str())) << p.name;
  }
}

}  // namespace
}  // namespace mh::frontend
