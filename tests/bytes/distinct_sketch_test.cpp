// The distinct-value sketch: exact up to its limit, within 5% far past it, the same for values added again
// or in another order, and two sketches merged the same as one.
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

// Two sketches of two halves of a stream merge into the sketch of the whole, exactly: the table check
// counts a table's parts apart and its figures may not depend on where they were cut.
TEST(DistinctSketch, TwoHalvesMergeIntoTheWhole) {
  for (int count : {300, 700, 5000, 60000}) {
    for (int cut : {0, count / 3, count - 1}) {
      DistinctSketch whole, first, second;
      for (int i = 0; i < count; ++i) {
        std::string value = std::to_string(i % (count / 2 + 1)) + "x";
        whole.Add(value);
        (i < cut ? first : second).Add(value);
      }
      first.Merge(second);
      EXPECT_EQ(first.Exact(), whole.Exact()) << count << " " << cut;
      EXPECT_EQ(first.Count(), whole.Count()) << count << " " << cut;
    }
  }
}

}  // namespace
}  // namespace vorn
