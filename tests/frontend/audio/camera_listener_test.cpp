// The listener hears from the camera the window shows: the active camera that outranks the
// others, and the next one when it goes.
#include "frontend/audio/camera_listener.h"

#include <gtest/gtest.h>

#include "engine/render/character_camera.h"
#include "engine/render/chase_camera.h"
#include "mix_fixture.h"

namespace mh {
namespace {

class CameraListenerTest : public test::MixFixture {
 protected:
  CameraListenerTest() {
    engine_->removeSystem(mixer_);
    engine_->addSystem(listener_);  // before the mixer, as the game adds them
    engine_->addSystem(mixer_);
  }
  ~CameraListenerTest() override { engine_->removeSystem(listener_); }
  // Left over right of what is heard over two laps of the wiper.
  double leftOverRight() {
    run(0.1);
    const auto laps = run(2.4);
    return test::rms(laps, 0) / test::rms(laps, 1);
  }
  frontend::CameraListener listener_{*engine_, mixer_};
};

TEST_F(CameraListenerTest, TheOutrankingCameraHearsAndTheNextTakesOverWhenItGoes) {
  auto& s = source("wiper", 1, true);
  s.spatial = true;
  s.gameObject().setPosition({10, 0, 0});
  s.play();
  // Facing +z a source at +x is on the right; turned round, on the left.
  auto& chase = engine_->createObject("Chase").addComponent<ChaseCamera>();
  auto& behind = engine_->createObject("Behind").addComponent<CharacterCamera>();
  behind.gameObject().setRotation(Quat::angleAxis(180, {0, 1, 0}));
  behind.priority = 1;
  EXPECT_GT(leftOverRight(), 2) << "the turned camera, of the higher priority";
  behind.gameObject().setActive(false);
  EXPECT_LT(leftOverRight(), 0.5) << "the chase camera, once the other is off";
  chase.priority = 2;
  behind.gameObject().setActive(true);
  EXPECT_LT(leftOverRight(), 0.5) << "a priority outranks being switched on last";
}

}  // namespace
}  // namespace mh
