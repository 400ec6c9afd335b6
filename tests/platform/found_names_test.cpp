// The list of found names: byte order as std::string sorts across many packed blocks, every name whole
// (however much it shares with its neighbour, however long), and a few bytes a name for a directory of
// numbered tables.
#include "platform/found_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vorn {
namespace {

std::vector<std::string> Read(const FoundNames& names) { return {names.begin(), names.end()}; }

TEST(FoundNames, ReadsInByteOrderAcrossBlocks) {
  std::vector<std::string> added;
  for (int i = 0; i < 30000; ++i) added.push_back("t" + std::to_string((i * 7919) % 30000) + ".dbf");
  // Neighbours that share everything but one byte, a prefix or a suffix of 15 bytes and more (the long
  // form of the lengths), names that are prefixes or suffixes of each other, and names of 700 bytes.
  std::string longName(700, 'x');
  for (const std::string& odd :
       {std::string(""), std::string("caf\xC3\xA9.dbf"), std::string("CAFE.DBF"), std::string("cafe.dbf"),
        std::string("Z"), std::string("a"), std::string("aa"), std::string("aaa"), std::string("aba"),
        std::string("\x7F"), std::string("\xFF"), std::string("\xFF\xFF"), std::string(14, 'q') + "1",
        std::string(15, 'q') + "2", std::string(16, 'q') + "3", std::string(200, 'q') + "4", "1" + std::string(15, 's'),
        "2" + std::string(16, 's'), "2" + std::string(300, 's'), longName, longName + "y", "y" + longName,
        longName.substr(0, 350) + "z" + longName.substr(351)})
    added.push_back(odd);
  std::shuffle(added.begin(), added.end(), std::mt19937(15));

  FoundNames names(NameOrder::Bytes);
  for (const std::string& name : added) names.Add(name);
  ASSERT_EQ(names.size(), added.size());
  std::sort(added.begin(), added.end());
  EXPECT_EQ(Read(names), added);
  EXPECT_EQ(Read(names), added);  // each reading starts over
  EXPECT_EQ(names.front(), "");

  FoundNames moved = std::move(names);
  EXPECT_EQ(Read(moved), added);
  EXPECT_TRUE(names.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
  EXPECT_EQ(Read(names), std::vector<std::string>{});  // NOLINT(bugprone-use-after-move)
}

TEST(FoundNames, RandomNamesReadInByteOrder) {
  std::mt19937 random(11);
  std::vector<std::string> added;
  for (int i = 0; i < 20000; ++i) {
    std::string name(1 + random() % 40, ' ');
    for (char& c : name) c = static_cast<char>("ab.\x01\xFE"[random() % 5]);
    added.push_back(name);
  }
  FoundNames names(NameOrder::Bytes);
  for (const std::string& name : added) names.Add(name);
  std::sort(added.begin(), added.end());
  EXPECT_EQ(Read(names), added);
}

TEST(FoundNames, KeepsTheOrderOfAdding) {
  FoundNames names;
  for (const char* name : {"people.dbf", "PEOPLE.DBF", "People.dbf"}) names.Add(name);
  EXPECT_EQ(Read(names), (std::vector<std::string>{"people.dbf", "PEOPLE.DBF", "People.dbf"}));
}

TEST(FoundNames, ADirectoryOfNumberedTablesTakesAFewBytesAName) {
  // As a system lists them: in no order of their names.
  FoundNames names(NameOrder::Bytes);
  for (int i = 0; i < 100000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "t%06d.dbf", static_cast<int>((i * 48271LL) % 100000));
    names.Add(name);
  }
  EXPECT_LT(names.HeldBytes(), 100000u * 5);  // 15 a name unpacked, with where each begins
  std::string before;
  std::size_t count = 0;
  for (std::string_view name : names) {
    ASSERT_LT(before, name);
    before = name;
    ++count;
  }
  EXPECT_EQ(count, 100000u);
}

}  // namespace
}  // namespace vorn
