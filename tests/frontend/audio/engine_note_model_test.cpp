// The running engine's note: silent when off, an idle rumble when still, and never lower or
// quieter for more speed or more throttle.
#include "frontend/audio/engine_note_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mh {
namespace {

using frontend::EngineNoteModel;

TEST(EngineNoteModel, OffIsSilentAndStillIsTheIdleNote) {
  EXPECT_EQ(EngineNoteModel::respond(50, 1, false).gain, 0);
  const auto idle = EngineNoteModel::respond(0, 0, true);
  EXPECT_EQ(idle.rate, 1);
  EXPECT_GT(idle.gain, 0.3f);
  const auto broken = EngineNoteModel::respond(NAN, NAN, true);
  EXPECT_EQ(broken.rate, idle.rate) << "non-finite inputs read as still, off the throttle";
  EXPECT_EQ(broken.gain, idle.gain);
}

TEST(EngineNoteModel, MoreSpeedOrThrottleNeverLowersOrQuietensIt) {
  for (float throttle = 0; throttle <= 1; throttle += 0.25f) {
    EngineNoteModel::Response before = EngineNoteModel::respond(0, throttle, true);
    for (float speed = 5; speed <= 200; speed += 5) {
      const auto now = EngineNoteModel::respond(speed, throttle, true);
      EXPECT_GE(now.rate, before.rate) << speed << " km/h";
      EXPECT_GE(now.gain, before.gain) << speed << " km/h";
      EXPECT_LE(now.gain, 1);
      if (speed <= 140) {
        EXPECT_GT(now.rate, before.rate) << "still rising at " << speed;
      }
      before = now;
    }
  }
  for (float speed : {0.0f, 60.0f, 140.0f}) {
    const auto off = EngineNoteModel::respond(speed, 0, true);
    const auto on = EngineNoteModel::respond(speed, 1, true);
    EXPECT_GT(on.rate, off.rate);
    EXPECT_GT(on.gain, off.gain);
    EXPECT_GT(on.brightness, off.brightness);
  }
}

}  // namespace
}  // namespace mh
