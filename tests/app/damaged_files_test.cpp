// Any file, however damaged, gives a report and the run goes on: seeded random damage to real-looking
// tables and indexes, run through every kind of report. Under the sanitizers this also proves that no read
// leaves its buffer.
#include <gtest/gtest.h>

#include <random>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"

namespace vorn {
namespace {

using fixtures::Bytes;
using fixtures::DbfBuilder;
using testing::FakePlatform;
using testing::RunFake;

std::vector<Bytes> Seeds() {
  return {
      DbfBuilder().Field("NAME", 'C', 10).Field("AGE", 'N', 3).Field("BORN", 'D', 8).Field("OK", 'L', 1)
          .Record({"JONES", "42", "19610705", "T"}).Record({"SMITH", "7", "19991231", "F"}, true).Build(),
      DbfBuilder().Field("MEMOTEXT", 'C', 300).Field("N", 'N', 2, 1).Record({"text", "5"}).Build(),
      DbfBuilder().LanguageDriver(0x02).Field("N\x81ME", 'C', 12).Field("CITY", 'C', 8)
          .Record({"M\x81ller\xC3\xA9", "K\xF6ln\xE2\x82"}).Record({"\xF0\x9F\x98", "\xC2\x9B"}).Build(),
      fixtures::BuildNtx({}),
      fixtures::BuildNdx({}),
      // Later versions, for the wide reading: Visual FoxPro's binary types, and dBASE 7's layout.
      DbfBuilder().Version(0x30).FieldOffsets().Backlink().Field("ID", 'I', 4).Field("PAID", 'Y', 8)
          .Field("AT", 'T', 8).Field("RATE", 'B', 8).Field("NOTE", 'M', 4)
          .Record({"\x01\0\0\0", "\x10\x27\0\0\0\0\0\0", "\x19\x69\x25\0\0\0\0\0", "", "\x02\0\0\0"})
          .Build(),
      DbfBuilder().Version(0x8C).Dbase7Descriptors().Field("A_LONGER_FIELD_NAME", 'C', 6).Field("N", '+', 4)
          .Record({"ABC", "\x80\0\0\x01"}).Build(),
      fixtures::BuildIdx({}),
  };
}

TEST(DamagedFiles, EveryReportEndsWithBoundedOutput) {
  std::mt19937 random(20261222);
  const std::vector<std::vector<std::string>> commands = {{"/d", "*.*"}, {"/do", "/sdf", "*.*"},
                                                          {"/do", "/dlm", "*.*"}, {"/id", "*.*"},
                                                          {"/do", "/cp:utf8", "*.*"}, {"/x", "/d", "*.*"},
                                                          {"/x", "/do", "/dlm", "*.*"}, {"/x", "/id", "*.*"}};
  const std::vector<std::deque<int>> answers = {{'n', 'd'}, {'n', 't'}, {'n', 'n'}, {'y'}, {'n', 'i'}};
  for (const Bytes& seed : Seeds()) {
    for (int damage = 0; damage < 1000; ++damage) {
      Bytes file = seed;
      int changes = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < changes; ++i) {
        // Most damage lands in the headers, where it changes what the reports believe.
        std::size_t room = random() % 10 < 7 ? std::min<std::size_t>(file.size(), 96) : file.size();
        file[random() % room] = static_cast<std::uint8_t>(random());
      }
      if (random() % 5 == 0) file.resize(random() % (file.size() + 1));
      FakePlatform platform;
      platform.AddFile("DAMAGED.DBF", file);
      platform.keys = answers[static_cast<std::size_t>(damage) % answers.size()];
      // A third of the runs on the console, where texts are converted to characters and lines are cut.
      platform.characterDevice = damage % 3 == 0;
      platform.terminalSize = {static_cast<int>(random() % 60), static_cast<int>(random() % 200)};
      std::string output = RunFake(platform, commands[static_cast<std::size_t>(damage) % commands.size()]).output;
      // The widest a report can be: 1,025 fields of 65,535 bytes, a heading and a dash line.
      EXPECT_LT(output.size(), 2u * 1025u * 65540u + 64u * file.size() + 4096u);
      EXPECT_EQ(platform.openHandles, 0);
    }
  }
}

}  // namespace
}  // namespace vorn
