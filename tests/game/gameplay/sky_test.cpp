// The turning sky and the scrolling texture.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/gameplay/animationtexture.h"
#include "game/gameplay/sky_box.h"
#include "support/test_engine.h"

namespace mh {
namespace {

using nlohmann::json;

// Two skies (the storm's held by a sample object, for the test to reach it), a sky turner, a
// river scrolling its texture and a pond sharing the river's material.
json skyScene(json sky = {{"type", "skyBox"}}) {
  return {
      {"name", "Sky"},
      {"materials",
       {{{"name", "Day"}, {"shader", "sky"}, {"floats", {{"_Rotation", 7}}}},
        {{"name", "Storm"}, {"shader", "sky"}, {"floats", {{"_Rotation", 7}}}},
        {{"name", "Water"}, {"texture", "mud"}}}},
      {"sky", "Day"},
      {"objects",
       {{{"name", "SkyTurner"}, {"components", {sky}}},
        {{"name", "River"},
         {"components",
          {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"material", "Water"}},
           {{"type", "Animationtexture"}}}}},
        {{"name", "Pond"},
         {"components", {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"material", "Water"}}}}},
        {{"name", "StormSample"},
         {"components", {{{"type", "MeshRenderer"}, {"material", "Storm"}}}}}}}};
}

GameObject& root(test::TestEngine& e, const std::string& name) {
  for (const auto& r : e->roots())
    if (r->name() == name) return *r;
  throw std::runtime_error("no " + name);
}

float skyAngle() { return render::skyMaterial()->getFloat("_Rotation"); }

// --- the sky ---------------------------------------------------------------------------------

TEST(SkyBox, TheAngleIsTheClockTimesTheRateRecomputedEveryRateSeconds) {
  struct Case {
    float repeatRate;
    int callsIn2s;
  };
  for (const Case c : {Case{0.02f, 100}, Case{0.5f, 4}}) {
    SCOPED_TRACE(c.repeatRate);
    test::TestEngine e;
    e.setBuild({{"Sky", skyScene({{"type", "skyBox"}, {"repeatRate", c.repeatRate}})}});
    e.loadNow("Sky");
    e->runFrame();
    EXPECT_FLOAT_EQ(skyAngle(), static_cast<float>(e->time() * c.repeatRate))
        << "the first call is at once";

    int calls = 0;
    float last = skyAngle();
    for (int frame = 0; frame < 120; ++frame) {
      e->runFrame();
      if (skyAngle() != last) {
        ++calls;
        EXPECT_FLOAT_EQ(skyAngle(), static_cast<float>(e->time() * c.repeatRate));
      }
      last = skyAngle();
    }
    EXPECT_NEAR(calls, c.callsIn2s, 1);
    EXPECT_NEAR(skyAngle(), e->time() * c.repeatRate, c.repeatRate * (c.repeatRate + 1.0 / 60));
  }
}

TEST(SkyBox, ANewSkyTakesTheNextAngleAndTheOldOneKeepsItsLast) {
  test::TestEngine e;
  e.setBuild({{"Sky", skyScene()}});
  e.loadNow("Sky");
  e.runSeconds(1);
  Handle<Material> day = render::skyMaterial();
  Handle<Material> storm = root(e, "StormSample").requireComponent<MeshRenderer>().sharedMaterial;
  const float dayAngle = day->getFloat("_Rotation");
  render::setSkyMaterial(storm);  // the weather puts up the storm sky
  e.runSeconds(0.5);
  EXPECT_FLOAT_EQ(day->getFloat("_Rotation"), dayAngle);
  EXPECT_NEAR(storm->getFloat("_Rotation"), e->time() * 0.02, 0.02 * (0.02 + 1.0 / 60));
}

TEST(SkyBox, ARateOfZeroIsRejectedWhenTheSceneLoads) {
  test::TestEngine e;
  e.setBuild({{"Sky", skyScene({{"type", "skyBox"}, {"repeatRate", 0}})}});
  e.loadNow("Sky");
  EXPECT_TRUE(e.loggedError("repeatRate"));
}

// --- the scrolling texture -------------------------------------------------------------------

TEST(Animationtexture, ScrollsHalfATextureUnitPerSecondAlongXOnItsOwnInstance) {
  test::TestEngine e;
  e.setBuild({{"Sky", skyScene()}});
  e.loadNow("Sky");
  e->runFrames(60);
  const Vec2 offset = root(e, "River").requireComponent<MeshRenderer>().mainTextureOffset();
  EXPECT_NEAR(offset.x, -0.5, 1e-4);
  EXPECT_FLOAT_EQ(offset.y, 0);
  const Vec2 pond = root(e, "Pond").requireComponent<MeshRenderer>().mainTextureOffset();
  EXPECT_EQ(pond, (Vec2{0, 0})) << "the shared material keeps its offset";
  e->runFrames(180);
  EXPECT_NEAR(root(e, "River").requireComponent<MeshRenderer>().mainTextureOffset().x, -2, 1e-3)
      << "never wrapped";
}

TEST(Animationtexture, KeepsCountingWhileTheRendererIsOffAndShowsTheTotalWhenItIsBack) {
  test::TestEngine e;
  e.setBuild({{"Sky", skyScene()}});
  e.loadNow("Sky");
  e->runFrames(30);
  auto& renderer = root(e, "River").requireComponent<MeshRenderer>();
  renderer.setEnabled(false);
  const Vec2 frozen = renderer.mainTextureOffset();
  e->runFrames(60);
  EXPECT_EQ(renderer.mainTextureOffset(), frozen);
  renderer.setEnabled(true);
  e->runFrames(1);
  EXPECT_NEAR(renderer.mainTextureOffset().x, -0.5 * 91 / 60, 1e-4);
}

}  // namespace
}  // namespace mh
