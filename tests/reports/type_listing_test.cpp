// The /id listing over a directory of every kind of file, on the fake platform.
#include <gtest/gtest.h>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"
#include "support/golden.h"

namespace vorn {
namespace {

using testing::FakePlatform;
using testing::RunFake;

FakePlatform Directory() {
  FakePlatform platform;
  platform.AddFile("PEOPLE.DBF", fixtures::DbfBuilder().Field("NAME", 'C', 10).Build());
  platform.AddFile("NAMES.NTX", fixtures::BuildNtx({}));
  platform.AddFile("CITY.NDX", fixtures::BuildNdx({}));
  platform.AddFile("README.TXT", testing::AsBytes("just some text, long enough to be read by every test of the "
                                                    "three, but nothing like a table or an index"));
  platform.AddFile("LOCKED.DBF", {});
  platform.unopenable.insert("LOCKED.DBF");
  platform.AddFile("a_very_long_file_name.dbf", fixtures::DbfBuilder().Field("X", 'C', 1).Build());
  platform.AddFile("sub/INNER.DBF", fixtures::DbfBuilder().Field("X", 'C', 1).Build());
  return platform;
}

TEST(TypeListing, OneHeadingAndALinePerRecognisedFile) {
  FakePlatform platform = Directory();
  EXPECT_BYTES(
      "\r\nID of files in directory /data/:"
      "\r\nFile name        File type"
      "\r\n------------------------------------"
      "\r\nCITY.NDX         NDX (dBase III index)"
      "\r\nError opening file LOCKED.DBF\r\n"
      "\r\nNAMES.NTX        NTX (Clipper index)"
      "\r\nPEOPLE.DBF       DBF file"
      "\r\na_very_long_file_name.dbf DBF file"
      "\r\n",
      RunFake(platform, {"/id", "*.*"}).output);
  EXPECT_EQ(platform.screen, "");
}

TEST(TypeListing, ContentDecidesNotTheExtension) {
  FakePlatform platform;
  platform.AddFile("TABLE.NTX", fixtures::DbfBuilder().Field("NAME", 'C', 10).Build());
  platform.AddFile("INDEX.DBF", fixtures::BuildNtx({}));
  platform.AddFile("ZEROS.DBF", std::vector<std::uint8_t>(628, 0));
  EXPECT_BYTES(
      "\r\nID of files in directory /data/:"
      "\r\nFile name        File type"
      "\r\n------------------------------------"
      "\r\nINDEX.DBF        NTX (Clipper index)"
      "\r\nTABLE.NTX        DBF file"
      "\r\n",
      RunFake(platform, {"/id", "*.*"}).output);
}

TEST(TypeListing, HeadingNamesTheDirectoryTyped) {
  FakePlatform platform = Directory();
  EXPECT_BYTES("\r\nID of files in directory SUB\\:\r\nFile name        File type\r\n------------------------------------"
               "\r\nINNER.DBF        DBF file\r\n",
               RunFake(platform, {"/id", "sub\\*"}).output);
}

TEST(TypeListing, NoMatchGivesOnlyTheMessage) {
  FakePlatform platform = Directory();
  EXPECT_BYTES("\r\n\r\nNo files found matching NOTHING*.DBF\r\n", RunFake(platform, {"/id", "nothing*"}).output);
}

TEST(TypeListing, AutoSkipReportsRecognisedFilesOnly) {
  FakePlatform platform = Directory();
  std::string output = RunFake(platform, {"/a", "*.*"}).output;
  EXPECT_NE(output.find("NDX name :  CITY.NDX"), std::string::npos);
  EXPECT_NE(output.find("NTX name :  NAMES.NTX"), std::string::npos);
  EXPECT_NE(output.find("DBF file name     : PEOPLE.DBF"), std::string::npos);
  EXPECT_EQ(output.find("README"), std::string::npos);
  EXPECT_EQ(platform.screen, "");
}

}  // namespace
}  // namespace vorn
