// A run cut short by what escapes it (memory that runs out): the terminal put back, what was written
// delivered, one line on standard error and status 1, not an abort.
#include <gtest/gtest.h>

#include "app/run_loop.h"
#include "fixtures/file_builders.h"
#include "support/fake_platform.h"

namespace vorn {
namespace {

TEST(EscapedRun, MemoryThatRunsOutEndsTheRunWithAMessageAndStatusOne) {
  for (std::size_t reads : {0u, 1u}) {
    SCOPED_TRACE(reads);
    testing::FakePlatform platform;
    platform.AddFile("T.DBF", fixtures::DbfBuilder().Field("NAME", 'C', 10).Record({"JONES"}).Build());
    platform.failAllocationAfterReads = reads;
    int status = RunProgramGuarded(platform.Interfaces(), {"/d", "t", "t"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(platform.standardError, "vorn: out of memory\n");
    EXPECT_NE(platform.screen.find("[restore]"), std::string::npos) << platform.screen;
    // The run ended before the records; the structure it wrote before (once the table was read) is there.
    const std::string& output = platform.StandardOutput();
    EXPECT_EQ(output.find("JONES"), std::string::npos) << output;
    EXPECT_EQ(output.find("Character") != std::string::npos, reads == 1) << output;
  }

  // Without a failure the same run reports both files and ends with 0.
  testing::FakePlatform platform;
  platform.AddFile("T.DBF", fixtures::DbfBuilder().Field("NAME", 'C', 10).Record({"JONES"}).Build());
  EXPECT_EQ(RunProgramGuarded(platform.Interfaces(), {"/d", "t", "t"}), 0);
  EXPECT_EQ(platform.standardError, "");
}

}  // namespace
}  // namespace vorn
