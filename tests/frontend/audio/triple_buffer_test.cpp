// The hand-over between the main thread and the audio thread: the reader gets the newest
// value, whole, and neither side waits.
#include "frontend/audio/triple_buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace mh {
namespace {

struct Pair {
  long a = 0, b = 0;  // written together: a reader must never see them differ
};

TEST(TripleBuffer, TheReaderGetsTheNewestValuePublishedOnce) {
  frontend::TripleBuffer<int> buffer;
  EXPECT_FALSE(buffer.fetch()) << "nothing published yet";
  for (int v : {1, 2, 3}) {
    buffer.back() = v;
    buffer.publish();
  }
  ASSERT_TRUE(buffer.fetch());
  EXPECT_EQ(buffer.front(), 3) << "older values are dropped";
  EXPECT_FALSE(buffer.fetch()) << "each value is fetched once";
  EXPECT_EQ(buffer.front(), 3);
  buffer.back() = 4;
  buffer.publish();
  ASSERT_TRUE(buffer.fetch());
  EXPECT_EQ(buffer.front(), 4);
}

TEST(TripleBuffer, AReaderOnAnotherThreadSeesWholeValuesInOrder) {
  frontend::TripleBuffer<Pair> buffer;
  constexpr long kValues = 200000;
  std::atomic<bool> done{false};
  long torn = 0, backwards = 0, last = 0;
  std::thread reader([&] {
    // One more fetch after the writer is done: the newest value must still be there, even when
    // the writer finished before this thread fetched anything.
    for (bool finished = false; !finished;) {
      finished = done.load();
      if (!buffer.fetch()) continue;
      const Pair& p = buffer.front();
      torn += p.a != p.b;
      backwards += p.a < last;
      last = p.a;
    }
  });
  for (long v = 1; v <= kValues; ++v) {
    buffer.back() = {v, v};
    buffer.publish();
  }
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(backwards, 0);
  EXPECT_EQ(last, kValues) << "the last value published is the last one read";
}

}  // namespace
}  // namespace mh
