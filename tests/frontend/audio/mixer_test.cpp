// The mixer over the engine's sources: volumes, pause and play, loops and one-shots, the
// listener's volume and place, the engine note and the mute switch, each mixed into a buffer
// frame by frame and measured.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/vehicle_controller.h"
#include "frontend/audio/engine_note_model.h"
#include "mix_fixture.h"

namespace mh {
namespace {

using test::kFrameSound;
using test::peak;
using test::rms;

constexpr double kWiperLap = 1.2;  // s: the wiper clip's length

// A span of the last `seconds` of mixed sound.
std::span<const float> last(const std::vector<float>& mixed, double seconds) {
  const auto n = std::min(mixed.size(), 2 * frontend::framesIn(seconds));
  return std::span<const float>(mixed).last(n);
}

class MixerTest : public test::MixFixture {};

TEST_F(MixerTest, ASourceIsHeardAtItsVolumeTimesTheListenerVolume) {
  // Over whole laps of a loop what is heard does not depend on where in the clip it began.
  const auto& wiper = clip("wiper").samples;
  const double clipLeft = rms(wiper, 0), clipRight = rms(wiper, 1);
  auto& s = source("wiper", 1, true);
  s.play();
  struct Case {
    float volume, listener;
  };
  for (const Case c :
       {Case{1, 1}, Case{0.5f, 1}, Case{1, 0.4f}, Case{0.5f, 0.6f}, Case{0.2f, 0.9f}}) {
    s.setVolume(c.volume);
    audio::setListenerVolume(c.listener);
    run(0.1);  // the gains settle
    const auto laps = run(2 * kWiperLap);
    const double expected = c.volume * c.listener;
    EXPECT_NEAR(rms(laps, 0) / clipLeft, expected, 0.01 * expected)
        << c.volume << " x " << c.listener;
    EXPECT_NEAR(rms(laps, 1) / clipRight, expected, 0.01 * expected)
        << c.volume << " x " << c.listener;
  }
}

TEST_F(MixerTest, PlayStartsFromTheStartAndAPausedSourceIsSilent) {
  const auto& coin = clip("coin").samples;
  auto& s = source("coin");
  // Sample for sample the clip from where the engine says the source is.
  const auto heardFromTheStart = [&](const std::vector<float>& mixed) {
    const auto from = 2 * frontend::framesIn(s.playTime());
    for (std::size_t i = 0; i < mixed.size(); ++i)
      if (mixed[i] != coin[from + i]) return ::testing::AssertionFailure() << "differs at " << i;
    return ::testing::AssertionSuccess();
  };

  s.play();
  EXPECT_TRUE(heardFromTheStart(run(1.0 / 60)));
  run(0.1);
  s.play();  // again, while it plays
  EXPECT_TRUE(heardFromTheStart(run(1.0 / 60)));

  s.pause();
  const auto paused = run(0.1);
  EXPECT_GT(peak(std::span(paused).first(2 * 100)), 0.0f) << "fades out, not cut";
  EXPECT_EQ(peak(last(paused, 0.09)), 0.0f);
  EXPECT_EQ(mixer_.voicesPlaying(), 0);

  s.play();
  EXPECT_TRUE(heardFromTheStart(run(1.0 / 60)));
}

TEST_F(MixerTest, ASourceOnAnInactiveObjectIsSilentAndPlaysOnAwakeFromTheStart) {
  auto& s = source("wiper", 1, true);
  s.playOnAwake = true;
  s.play();
  run(0.5);
  s.gameObject().setActive(false);
  EXPECT_EQ(peak(last(run(0.1), 0.09)), 0.0f);
  s.gameObject().setActive(true);
  const auto back = run(1.0 / 60);
  const auto& wiper = clip("wiper").samples;
  const auto from = 2 * frontend::framesIn(s.playTime());
  EXPECT_TRUE(
      std::equal(back.begin(), back.end(), wiper.begin() + static_cast<std::ptrdiff_t>(from)));
}

TEST_F(MixerTest, ALoopPlaysOnPastItsLengthAndAOneShotEnds) {
  auto& wiper = source("wiper", 1, true);
  auto& coin = source("coin");
  wiper.play();
  coin.play();
  const auto mixed = run(4 * kWiperLap);
  EXPECT_NEAR(rms(last(mixed, kWiperLap), 0), rms(clip("wiper").samples, 0),
              0.01 * rms(clip("wiper").samples, 0))
      << "the last lap is the whole clip again";
  EXPECT_TRUE(coin.isPlaying()) << "the engine still counts it as playing";
  EXPECT_EQ(mixer_.voicesPlaying(), 1) << "only the loop sounds";

  wiper.pause();
  EXPECT_EQ(peak(last(run(0.1), 0.09)), 0.0f) << "the coin ended long ago";
}

TEST_F(MixerTest, ListenerVolumeZeroSilencesEverythingAndMuteDoesTooUntilLifted) {
  source("wiper", 1, true).play();
  auto& horn = source("horn", 0.7f, true);
  horn.spatial = true;
  horn.play();
  const double before = rms(run(2 * kWiperLap), 0);
  ASSERT_GT(before, 0.01);

  audio::setListenerVolume(0);
  EXPECT_EQ(peak(last(run(0.2), 0.1)), 0.0f);
  audio::setListenerVolume(1);
  run(0.1);
  EXPECT_NEAR(rms(run(2 * kWiperLap), 0), before, 0.01 * before);

  mixer_.setMuted(true);
  EXPECT_EQ(peak(last(run(0.2), 0.1)), 0.0f);
  EXPECT_EQ(mixer_.voicesPlaying(), 2) << "muted, the sources play on unheard";
  mixer_.setMuted(false);
  run(0.1);
  EXPECT_NEAR(rms(run(2 * kWiperLap), 0), before, 0.01 * before);

  // As the window mutes it while a full-screen ad is on screen: frame by frame.
  bool adOnScreen = true;
  mixer_.muteWhile([&] { return adOnScreen; });
  EXPECT_EQ(peak(last(run(0.2), 0.1)), 0.0f) << "silent while the ad is up";
  adOnScreen = false;
  run(0.1);
  EXPECT_NEAR(rms(run(2 * kWiperLap), 0), before, 0.01 * before) << "heard once it is gone";
  mixer_.muteWhile({});
}

TEST_F(MixerTest, ASpatialSourceFallsAwayWithDistanceAndIsHeardFromItsSide) {
  // A spatial source is heard as one channel: the clip's two sides mixed.
  std::vector<float> mono(clip("wiper").samples);
  for (std::size_t i = 0; i + 1 < mono.size(); i += 2)
    mono[i] = mono[i + 1] = 0.5f * (mono[i] + mono[i + 1]);
  const double full = rms(mono, 0);
  auto& s = source("wiper", 1, true);
  s.spatial = true;
  s.maxDistance = 40;
  s.play();
  const Quat turned = Quat::angleAxis(180, {0, 1, 0});
  struct Case {
    Vec3 at;
    Quat listener;
    double left, right;  // gains heard
  };
  const double near = (1 - 10.0 / 40) * (1 - 10.0 / 40);
  const Case cases[] = {
      {{0, 0, 0.5f}, {}, 0.9875 * 0.9875, 0.9875 * 0.9875},  // ahead, close
      {{0, 0, 10}, {}, near, near},                          // ahead
      {{0, 0, 30}, {}, 0.0625, 0.0625},                      // far ahead
      {{0, 0, 45}, {}, 0, 0},                                // past its reach
      {{10, 0, 0}, {}, 0.3 * near, near},                    // to the right
      {{-10, 0, 0}, {}, near, 0.3 * near},                   // to the left
      {{10, 0, 0}, turned, near, 0.3 * near},  // to the right of a listener turned round
  };
  for (const Case& c : cases) {
    s.gameObject().setPosition(c.at);
    mixer_.setListener({}, c.listener);
    run(0.1);
    const auto laps = run(2 * kWiperLap);
    EXPECT_NEAR(rms(laps, 0) / full, c.left, 0.01 * c.left + 1e-6) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(rms(laps, 1) / full, c.right, 0.01 * c.right + 1e-6) << c.at.x << "," << c.at.z;
  }
  // The listener moves too: standing on the source, it is heard at full volume.
  s.gameObject().setPosition({5, 0, 5});
  mixer_.setListener({5, 0, 5}, {});
  run(0.1);
  EXPECT_NEAR(rms(run(2 * kWiperLap), 0) / full, 1, 0.01);
}

class EngineNoteTest : public test::MixFixture {
 protected:
  void SetUp() override {
    test::loadObjects(
        engine_,
        {test::flatGround(), {{"name", "Jeep"}, {"template", "jeep"}, {"position", {0, 0.05, 0}}}});
    jeep_ = &test::component<VehicleController>(engine_, "Jeep");
    note_ = &test::object(engine_, "Jeep").addComponent<AudioSource>();
    note_->clip = "engine_loop";
    note_->loop = true;
    note_->play();
    engine_.runSeconds(1);  // settles on its wheels
  }
  void TearDown() override { controls::releaseAll(); }
  // The fundamental of the next quarter second.
  double pitch() { return test::fundamental(run(0.25)); }

  VehicleController* jeep_ = nullptr;
  AudioSource* note_ = nullptr;
};

TEST_F(EngineNoteTest, IdlesWhenStillRisesWithSpeedAndIsSilentWithTheEngineOff) {
  run(0.5);
  const double idle = pitch();
  EXPECT_NEAR(idle, 36, 2) << "the idle note: 36 firings a second";

  jeep_->holdInputs({1, 0, 0});
  run(1);
  const float slow = jeep_->speed();
  const double atSlow = pitch();
  run(2.5);
  const float fast = jeep_->speed();
  const double atFast = pitch();
  ASSERT_GT(fast, slow + 10) << "the jeep accelerates";
  EXPECT_GT(atSlow, idle * 1.2);
  EXPECT_GT(atFast, atSlow * 1.1) << slow << " km/h: " << atSlow << " Hz, " << fast
                                  << " km/h: " << atFast << " Hz";
  // As the model says, within the speed's change over the quarter second measured.
  const auto model = [](float kmh) {
    return 36 * frontend::EngineNoteModel::respond(kmh, 1, true).rate;
  };
  EXPECT_NEAR(atFast, model(fast), 0.08 * model(fast));

  jeep_->setEngineRunning(false);
  run(1);
  EXPECT_LT(rms(run(0.25), 0), 1e-4) << "engine off";
}

}  // namespace
}  // namespace mh
