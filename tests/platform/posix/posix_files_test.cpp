// The directory search and the open of the real platform, in a real temporary directory: case variants,
// hidden files, directories, FIFOs and links matching the pattern, the order, long paths, both separators.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "bytes/file_reader.h"
#include "platform/posix/posix_files.h"
#include "text/text.h"
#include "support/run_binary.h"

namespace vorn {
namespace {

using testing::TempDirectory;

std::vector<std::string> Strings(const FoundNames& names) { return {names.begin(), names.end()}; }

struct SearchFixture : ::testing::Test {
  std::vector<std::string> Find(const std::string& pattern) { return Strings(platform.FindFiles(ToUpper(dir.path) + "/" + pattern)); }
  TempDirectory dir;
  PosixFiles platform;
};

TEST_F(SearchFixture, FindsOrdinaryFilesOnlySortedByName) {
  for (const char* name : {"people.dbf", "Orders.DBF", "NOTES.txt", ".hidden.dbf", "zeta.Dbf"}) dir.Write(name, {1});
  std::filesystem::create_directory(dir.path + "/sub.dbf");
  ASSERT_EQ(mkfifo((dir.path + "/pipe.dbf").c_str(), 0644), 0);
  std::filesystem::create_symlink(dir.path + "/people.dbf", dir.path + "/link.dbf");
  std::filesystem::create_directory_symlink(dir.path + "/sub.dbf", dir.path + "/dirlink.dbf");
  std::filesystem::create_symlink(dir.path + "/missing", dir.path + "/dangling.dbf");

  EXPECT_EQ(Find("*.DBF"), (std::vector<std::string>{"Orders.DBF", "link.dbf", "people.dbf", "zeta.Dbf"}));
  EXPECT_EQ(Find("PEOPLE.DBF"), (std::vector<std::string>{"people.dbf"}));
  EXPECT_EQ(Find("*.*").size(), 5u);
  EXPECT_TRUE(Find("PIPE.DBF").empty());
  EXPECT_EQ(platform.OpenFile(dir.path + "/pipe.dbf"), kNoFile);  // never hangs on a FIFO
  EXPECT_EQ(platform.OpenFile(dir.path + "/sub.dbf"), kNoFile);
}

TEST_F(SearchFixture, NamesWithoutWildcardsFindEveryCaseVariantAndNothingElse) {
  for (const char* name : {"Data.dbf", "DATA.DBF", "data.dbf", "data.dbf.bak", ".DATA.DBF", "other.dbf"}) dir.Write(name, {1});
  for (int i = 0; i < 2000; ++i) dir.Write("t" + std::to_string(i) + ".dbf", {1});
  std::filesystem::create_directory(dir.path + "/DaTa.DbF");
  // Bytes between the upper- and the lower-case letters, and above ASCII, which only the letters fold past.
  for (const char* name : {"a_b.dbf", "A_B.DBF", "ab.dbf", "AB_.dbf", "a[.dbf", "\xC3\xA9.dbf", "\xC3\x89.dbf"})
    dir.Write(name, {1});
  EXPECT_EQ(Find("DATA.DBF"), (std::vector<std::string>{"DATA.DBF", "Data.dbf", "data.dbf"}));
  EXPECT_EQ(Find("OTHER.DBF"), (std::vector<std::string>{"other.dbf"}));
  EXPECT_TRUE(Find("MISSING.DBF").empty());
  EXPECT_TRUE(Find(".DATA.DBF").empty());  // hidden, as for a pattern
  EXPECT_EQ(Find("A_B.DBF"), (std::vector<std::string>{"A_B.DBF", "a_b.dbf"}));
  EXPECT_EQ(Find("AB.DBF"), (std::vector<std::string>{"ab.dbf"}));
  EXPECT_EQ(Find("A[.DBF"), (std::vector<std::string>{"a[.dbf"}));
  EXPECT_EQ(Find("\xC3\xA9.DBF"), (std::vector<std::string>{"\xC3\xA9.dbf"}));
  // Many names looked up one after another, as a shell-expanded argument list does: the directory is read
  // once for all of them (and so, by design, once per run).
  for (int i = 0; i < 2000; ++i)
    ASSERT_EQ(Find("T" + std::to_string(i) + ".DBF"), (std::vector<std::string>{"t" + std::to_string(i) + ".dbf"}));
}

TEST_F(SearchFixture, DotRulesOfThePattern) {
  for (const char* name : {"test", "test.dbf", "testing"}) dir.Write(name, {1});
  EXPECT_EQ(Find("TEST.*"), (std::vector<std::string>{"test", "test.dbf"}));
  EXPECT_EQ(Find("TEST."), (std::vector<std::string>{"test"}));
}

TEST_F(SearchFixture, ExactNameWinsOverACaseVariant) {
  dir.Write("data.dbf", {'l', 'o', 'w'});
  dir.Write("DATA.DBF", {'U', 'P'});
  EXPECT_EQ(Find("DATA.DBF"), (std::vector<std::string>{"DATA.DBF", "data.dbf"}));
  FileReader reader;
  ASSERT_TRUE(OpenReader(reader, platform, dir.path + "/data.dbf"));
  EXPECT_EQ(reader.size, 3u);
  ASSERT_TRUE(OpenReader(reader, platform, dir.path + "/DATA.DBF"));
  EXPECT_EQ(reader.size, 2u);
  ASSERT_TRUE(OpenReader(reader, platform, dir.path + "/Data.Dbf"));  // no exact match: either will do
  CloseReader(reader);
}

TEST_F(SearchFixture, LongPathsAndBothSeparatorsKeepEveryCharacter) {
  std::string deep = "a_rather_long_directory_name_for_testing/Another_Level_Below_It";
  std::filesystem::create_directories(dir.path + "/" + deep);
  dir.Write(deep + "/Customer_Accounts.dbf", {1, 2, 3, 4});
  std::string typed = ToUpper(dir.path) + "\\A_RATHER_LONG_DIRECTORY_NAME_FOR_TESTING/ANOTHER_LEVEL_BELOW_IT\\";
  ASSERT_GT(typed.size(), 54u);
  EXPECT_EQ(Strings(platform.FindFiles(typed + "CUST*")), (std::vector<std::string>{"Customer_Accounts.dbf"}));
  FileReader reader;
  ASSERT_TRUE(OpenReader(reader, platform, typed + "Customer_Accounts.dbf"));
  EXPECT_EQ(reader.size, 4u);
  CloseReader(reader);
}

// Written with "\" the path is one name longer than a name may be; its components each fit.
TEST_F(SearchFixture, APathOfBackslashesLongerThanANameOpens) {
  std::string deep, typed = dir.path;
  for (int level = 0; level < 12; ++level) {
    std::string name = "directory_number_" + std::to_string(10000 + level);  // 22 characters
    deep += name + "/";
    typed += "\\" + ToUpper(name);
  }
  std::filesystem::create_directories(dir.path + "/" + deep);
  dir.Write(deep + "table.dbf", {1, 2, 3});
  typed += "\\TABLE.DBF";
  ASSERT_GT(typed.size() - dir.path.size(), 255u);
  EXPECT_EQ(Strings(platform.FindFiles(typed)), (std::vector<std::string>{"table.dbf"}));
  FileReader reader;
  ASSERT_TRUE(OpenReader(reader, platform, typed));
  EXPECT_EQ(reader.size, 3u);
  CloseReader(reader);
}

TEST_F(SearchFixture, WhatStandsAtAPathTheSearchPassesOver) {
  dir.Write("T.DBF", {1});
  std::filesystem::create_directory(dir.path + "/notes.dbt");
  ASSERT_EQ(mkfifo((dir.path + "/pipe.fpt").c_str(), 0644), 0);
  EXPECT_EQ(platform.KindOfEntry(dir.path + "/t.dbf"), EntryKind::Regular);
  EXPECT_EQ(platform.KindOfEntry(dir.path + "/NOTES.DBT"), EntryKind::Directory);
  EXPECT_EQ(platform.KindOfEntry(dir.path + "/pipe.fpt"), EntryKind::Fifo);
  EXPECT_EQ(platform.KindOfEntry("/dev/null"), EntryKind::Device);
  EXPECT_EQ(platform.KindOfEntry(dir.path + "/none.dbt"), EntryKind::None);
}

TEST(FileReader, ReadsPastTheEndAsZeroAndBuffersSeeks) {
  TempDirectory dir;
  std::vector<unsigned char> bytes(200000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  dir.Write("big", bytes);
  PosixFiles platform;
  FileReader reader;
  ASSERT_TRUE(OpenReader(reader, platform, dir.path + "/big"));
  std::array<std::uint8_t, 8> block{};
  SeekTo(reader, 199996);
  EXPECT_EQ(ReadBytes(reader, block), 4u);
  EXPECT_EQ(block[0], static_cast<std::uint8_t>(199996 * 7));
  EXPECT_EQ(block[4], 0);
  EXPECT_EQ(block[7], 0);
  SeekTo(reader, 70000);
  EXPECT_EQ(PeekBytes(reader, 10).size(), 10u);
  EXPECT_EQ(PeekBytes(reader, 10)[0], static_cast<std::uint8_t>(70000 * 7));
  SeekTo(reader, 5000000);
  EXPECT_TRUE(PeekBytes(reader, 1).empty());
  EXPECT_EQ(ReadBytes(reader, block), 0u);
  CloseReader(reader);
}

}  // namespace
}  // namespace vorn
