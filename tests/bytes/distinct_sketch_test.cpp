// The distinct-value sketch: exact up to its limit, within 5% far past it, and the same for values added
// again or in another order.
#include <gtest/gtest.h>

#include <string>

#include "bytes/distinct_sketch.h"

namespace vorn {
namespace {

TEST(DistinctSketch, ExactUpToFiveHundredValues) {
  DistinctSketch sketch;
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 500; ++i) sketch.Add("value " + std::to_string(i));
  EXPECT_TRUE(sketch.Exact());
  EXPECT_EQ(sketch.Count(), 500u);
  sketch.Add("");
  EXPECT_FALSE(sketch.Exact());
  EXPECT_NEAR(static_cast<double>(sketch.Count()), 501, 501 * 0.05);
}

TEST(DistinctSketch, WithinFivePercentFarPastTheLimit) {
  // Values alike in all but a few bytes, as a table's codes and numbers are.
  for (int count : {2000, 5000, 100000, 400000}) {
    DistinctSketch sketch;
    for (int i = 0; i < count; ++i) sketch.Add("CUST" + std::to_string(i));
    for (int i = 0; i < count; i += 3) sketch.Add("CUST" + std::to_string(i));  // repeats change nothing
    EXPECT_NEAR(static_cast<double>(sketch.Count()), count, count * 0.05) << count;
  }
}

}  // namespace
}  // namespace vorn
