// The app-services start-up: crash reporting is configured only when every dependency of
// the SDK is there; otherwise one error line names the status.
#include "game/ads/int_inliz.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/game_object.h"
#include "game/ads/ads_world.h"

namespace mh {
namespace {

using appservices::DependencyStatus;

class AppServicesStartUp : public ::testing::TestWithParam<DependencyStatus> {
 protected:
  /// The check runs on a worker thread: waits in real time, at most ten seconds.
  bool runFramesUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      world.runFrames(1);
      std::this_thread::yield();
    }
    return done();
  }

  test::AdsWorld world;
};

TEST_P(AppServicesStartUp, OnlyAvailableDependenciesStartCrashReporting) {
  const DependencyStatus status = GetParam();
  world.appServices().setDependencyStatus(status);
  world.engine().createObject("Start-up").addComponent<int_inliz>();
  const std::string expected = "int_inliz: could not resolve all app-services dependencies: " +
                               std::string(appservices::statusName(status));

  if (status == DependencyStatus::available) {
    EXPECT_TRUE(runFramesUntil([&] { return world.appServices().started(); }));
    EXPECT_TRUE(world.errors().empty()) << world.errors().front();
  } else {
    EXPECT_TRUE(runFramesUntil([&] { return !world.errors().empty(); }));
    EXPECT_EQ(world.errors(), std::vector<std::string>{expected});
    EXPECT_FALSE(world.appServices().started());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, AppServicesStartUp,
    ::testing::Values(DependencyStatus::available, DependencyStatus::unavailableDisabled,
                      DependencyStatus::unavailableInvalid, DependencyStatus::unavailableMissing,
                      DependencyStatus::unavailablePermission,
                      DependencyStatus::unavailableUpdating, DependencyStatus::unavailableOther),
    [](const auto& p) {
      std::string name(appservices::statusName(p.param));
      std::erase(name, '_');
      return name;
    });

TEST(AppServicesStartUpLifetime, TheCheckStillConfiguresCrashReportingAfterTheSplashHasGone) {
  test::AdsWorld world;
  GameObject& startUp = world.engine().createObject("Start-up");
  startUp.addComponent<int_inliz>();
  world.runFrames(1);  // starts the check
  GameObject::destroy(startUp);
  world.runFrames(1);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!world.appServices().started() && std::chrono::steady_clock::now() < giveUp)
    world.runFrames(1);
  EXPECT_TRUE(world.appServices().started());
}

}  // namespace
}  // namespace mh
