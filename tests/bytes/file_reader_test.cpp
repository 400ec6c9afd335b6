// A reader owns its open file: closed once when its scope ends, handed on by a move, closed early by
// CloseReader, and a memo file with it.
#include "bytes/file_reader.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "formats/memo_file.h"
#include "support/fake_platform.h"

namespace vorn {
namespace {

TEST(FileReader, ClosesItsFileOnceWhereverItsScopeEnds) {
  testing::FakePlatform platform;
  platform.AddFile("A.DBF", std::vector<std::uint8_t>{1, 2, 3});
  {
    FileReader reader;
    ASSERT_TRUE(OpenReader(reader, platform, "A.DBF"));
    EXPECT_EQ(platform.openHandles, 1);
  }
  EXPECT_EQ(platform.openHandles, 0);

  FileReader kept;
  {
    FileReader first;
    ASSERT_TRUE(OpenReader(first, platform, "A.DBF"));
    kept = std::move(first);  // the moved-from reader holds nothing to close
  }
  EXPECT_EQ(platform.openHandles, 1);
  EXPECT_EQ(ReadStartBlock<3>(kept), (std::array<std::uint8_t, 3>{1, 2, 3}));
  FileReader taken(std::move(kept));
  EXPECT_FALSE(IsOpen(kept));
  CloseReader(taken);
  EXPECT_EQ(platform.openHandles, 0);
  CloseReader(taken);  // a second close closes nothing
  EXPECT_EQ(platform.openHandles, 0);

  // Opening a reader that holds a file closes that one first.
  FileReader again;
  ASSERT_TRUE(OpenReader(again, platform, "A.DBF"));
  ASSERT_TRUE(OpenReader(again, platform, "A.DBF"));
  EXPECT_EQ(platform.openHandles, 1);

  {
    MemoFile memo;
    platform.AddFile("A.FPT", std::vector<std::uint8_t>(512, 0));
    ASSERT_TRUE(OpenMemoFile(memo, platform, "A.FPT", true));
    EXPECT_EQ(platform.openHandles, 2);
  }
  EXPECT_EQ(platform.openHandles, 1);
}

}  // namespace
}  // namespace vorn
