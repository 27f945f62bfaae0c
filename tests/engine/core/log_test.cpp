// The log's quoting of outside text in messages.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace mh {
namespace {

TEST(LogExcerpt, QuotesShortTextWholeAndCutsLongTextBetweenCharactersWithItsLength) {
  const std::string fits(log::kQuoteLimit, 'k');
  EXPECT_EQ(log::excerpt(fits), fits);
  EXPECT_EQ(log::excerpt(""), "");
  EXPECT_EQ(log::excerpt(std::string(50'000'000, 'k')),
            std::string(log::kQuoteLimit, 'k') + "... (50000000 bytes)");
  // "é" is two bytes: one that would straddle the limit goes whole to the part left out.
  const std::string accents = std::string(log::kQuoteLimit - 1, 'a') + "\xC3\xA9" + "z";
  EXPECT_EQ(log::excerpt(accents), std::string(log::kQuoteLimit - 1, 'a') + "... (202 bytes)");
}

}  // namespace
}  // namespace mh
