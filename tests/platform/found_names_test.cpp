// The packed list of found names: byte order as std::string sorts, every name kept whole across growth.
#include "platform/found_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorn {
namespace {

TEST(FoundNames, SortsInByteOrderAndKeepsEveryNameAcrossGrowth) {
  std::vector<std::string> added;
  for (int i = 0; i < 5000; ++i) added.push_back("t" + std::to_string((i * 7919) % 5000) + ".dbf");
  for (const char* odd : {"", "caf\xC3\xA9.dbf", "CAFE.DBF", "cafe.dbf", "Z", "a", "\x7F", "\xFF"}) added.push_back(odd);
  FoundNames names;
  for (const std::string& name : added) names.Add(name);
  ASSERT_EQ(names.size(), added.size());
  EXPECT_EQ(names[5001], "caf\xC3\xA9.dbf");  // as added until sorted

  names.Sort();
  std::sort(added.begin(), added.end());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), added);

  FoundNames moved = std::move(names);
  EXPECT_EQ(moved.size(), added.size());
  EXPECT_EQ(moved.front(), "");
  EXPECT_TRUE(names.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
}

}  // namespace
}  // namespace vorn
