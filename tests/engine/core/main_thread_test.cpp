// The main-thread queue: work posted from any thread runs at the start of the next frame.
#include "engine/core/main_thread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/test_engine.h"

namespace mh {
namespace {

TEST(MainThreadQueue, WorkRunsOnceInPostingOrderInTheNextFrame) {
  test::TestEngine engine;
  std::vector<std::string> ran;
  std::thread worker([&] { postToMainThread([&] { ran.push_back("from a worker"); }); });
  worker.join();
  postToMainThread([&] {
    ran.push_back("from the main thread");
    // Posted while the queue runs: it waits for the frame after.
    postToMainThread([&] { ran.push_back("posted by queued work"); });
  });
  EXPECT_TRUE(ran.empty());

  engine->runFrame();
  EXPECT_EQ(ran, (std::vector<std::string>{"from a worker", "from the main thread"}));
  engine->runFrame();
  engine->runFrame();
  EXPECT_EQ(ran, (std::vector<std::string>{"from a worker", "from the main thread",
                                           "posted by queued work"}));
}

}  // namespace
}  // namespace mh
