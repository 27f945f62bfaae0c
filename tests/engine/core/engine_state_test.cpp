// The engine state game code touches: sliders, buttons, audio, materials, animators, links.
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/app.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "support/test_engine.h"

namespace mh {
namespace {

class TestVolumeKnob final : public Component {
 public:
  static void describe(Describe<TestVolumeKnob>& d) {
    d.handler("Changed", &TestVolumeKnob::Changed).handler("Tapped", &TestVolumeKnob::Tapped);
  }
  void Changed() { seen.push_back(slider->value()); }
  void Tapped(std::string what) { taps.push_back(what); }
  Handle<Slider> slider;
  std::vector<float> seen;
  std::vector<std::string> taps;
};
const test::TestType<TestVolumeKnob> kTestVolumeKnobType("TestVolumeKnob");

TEST(Sliders, NotifyOnEveryChangeFromCodeTooAndOnlyOnAChange) {
  test::TestEngine engine;
  GameObject& o = engine->createObject("Knob");
  auto& slider = o.addComponent<Slider>();
  auto& knob = o.addComponent<TestVolumeKnob>();
  knob.slider = &slider;
  slider.onValueChanged.push_back({&o, "TestVolumeKnob", "Changed", {}});

  slider.setValue(0.5f);
  slider.setValue(0.5f);
  slider.setValue(7.0f);
  slider.setValue(-1.0f);
  EXPECT_EQ(knob.seen, (std::vector<float>{0.5f, 1.0f, 0.0f})) << "clamped to the range";
}

TEST(Buttons, RunTheirBindingsOnlyWhenInteractableAndActive) {
  test::TestEngine engine;
  GameObject& o = engine->createObject("Button");
  auto& button = o.addComponent<Button>();
  auto& knob = o.addComponent<TestVolumeKnob>();
  button.onClick = {{&o, "TestVolumeKnob", "Tapped", std::string("first")},
                    {&o, "TestVolumeKnob", "Tapped", std::string("second")},
                    {&o, "TestVolumeKnob", "NoSuchHandler", {}}};
  EXPECT_TRUE(button.click());
  EXPECT_EQ(knob.taps, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(engine.loggedError("TestVolumeKnob has no handler NoSuchHandler"));

  button.interactable = false;
  EXPECT_FALSE(button.click());
  button.interactable = true;
  o.setActive(false);
  EXPECT_FALSE(button.click());
  EXPECT_EQ(knob.taps.size(), 2u);
}

TEST(Audio, VolumesClampAndPlayStartsFromTheStart) {
  test::TestEngine engine;
  auto& music = engine->createObject("Music").addComponent<AudioSource>();
  music.clip = "music";
  for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}}) {
    music.setVolume(in);
    EXPECT_EQ(music.volume(), out);
    audio::setListenerVolume(in);
    EXPECT_EQ(audio::listenerVolume(), out);
  }
  music.play();
  engine.runSeconds(2.0);
  EXPECT_NEAR(music.playTime(), 2.0, 1e-6);
  music.pause();
  EXPECT_FALSE(music.isPlaying());
  music.play();
  EXPECT_NEAR(music.playTime(), 0.0, 1e-9);
}

TEST(Materials, AnInstanceBelongsToOneObject) {
  test::TestEngine engine;
  Material shared("Road");
  shared.setTextureOffset("_MainTex", {0.1f, 0});
  auto& a = engine->createObject("A").addComponent<MeshRenderer>();
  auto& b = engine->createObject("B").addComponent<MeshRenderer>();
  a.sharedMaterial = &shared;
  b.sharedMaterial = &shared;
  a.material().setTextureOffset("_MainTex", {0.5f, 0.25f});
  EXPECT_EQ(a.mainTextureOffset(), (Vec2{0.5f, 0.25f}));
  EXPECT_EQ(b.mainTextureOffset(), (Vec2{0.1f, 0})) << "the other object keeps the shared one";
  EXPECT_EQ(shared.textureOffset("_MainTex"), (Vec2{0.1f, 0}));
  EXPECT_EQ(shared.getFloat("_Rotation"), 0.0f) << "a property never set reads 0";
}

TEST(Animators, KnowOnlyTheirDeclaredParameters) {
  test::TestEngine engine;
  GameObject& o = engine->createObject("Walker");
  o.setActive(false);
  auto& anim = o.addComponent<Animator>();
  anim.parameters = {"Walk"};
  o.setActive(true);
  anim.setBool("Walk", true);
  anim.setBool("Fly", true);
  EXPECT_TRUE(anim.getBool("Walk"));
  EXPECT_FALSE(anim.getBool("Fly"));
  EXPECT_TRUE(engine.loggedError("has no parameter \"Fly\""));
}

TEST(Links, HeadlessOpeningIsRecordedAndLoggedWithTheUrlUnchanged) {
  test::TestEngine engine;
  const std::string odd = "https://example.invalid/a b;$(rm -rf ~)";
  app::openUrl(odd);
  app::openUrl("");  // not a link: refused
  EXPECT_EQ(app::openedUrls(), (std::vector<std::string>{odd}));
  app::quit();
  EXPECT_TRUE(app::quitRequested());
}

}  // namespace
}  // namespace mh
