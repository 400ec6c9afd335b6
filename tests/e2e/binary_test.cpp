// The built program run as a user runs it, with exact expected bytes and exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"
#include "support/golden.h"
#include "support/run_binary.h"
#include "support/usage_text.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_CLANG_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VORN_CLANG_ADDRESS_SANITIZER
#define VORN_CLANG_ADDRESS_SANITIZER 0
#endif

namespace vorn {
namespace {

using testing::BinaryResult;
using testing::BinaryRun;
using testing::RunBinary;
using testing::TempDirectory;

const char kTestStructure[] =
    "\r\nDBF file name     : test.dbf"
    "\r\nLast Update       : 03/15/90"
    "\r\nNumber of Records : 1"
    "\r\n"
    "\r\nField #   Name         Type       Width  Dec"
    "\r\n--------------------------------------------"
    "\r\n   1      NAME         Character     10    "
    "\r\n--------------------------------------------"
    "\r\n   Total:                            10\r\n"
    "\r\n";

struct BinaryFixture : ::testing::Test {
  BinaryFixture() {
    dir.Write("test.dbf", fixtures::DbfBuilder().Field("NAME", 'C', 10).Record({"JONES"}).Build());
  }
  BinaryResult Run(std::vector<std::string> arguments, std::string input = "") {
    BinaryRun run;
    run.arguments = std::move(arguments);
    run.directory = dir.path;
    run.input = std::move(input);
    return RunBinary(run);
  }
  TempDirectory dir;
};

TEST_F(BinaryFixture, HelpGoesToStandardOutput) {
  for (const char* help : {"/?", "-?", "/H", "/h"}) {
    BinaryResult result = Run({help, "/d", "test"});
    EXPECT_BYTES(testing::kUsageText, result.output);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.exitStatus, 0);
  }
}

TEST_F(BinaryFixture, NoArgumentsShowsUsageOnTheScreenOnly) {
  BinaryResult result = Run({});
  EXPECT_EQ(result.output, "");
  EXPECT_BYTES(testing::kUsageText, result.error);  // no terminal: the screen is standard error
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(BinaryFixture, BadOptionsEndTheRun) {
  struct Case { std::vector<std::string> arguments; const char* shown; };
  const Case cases[] = {{{"/z", "test"}, "Z"}, {{"-z"}, "Z"}, {{"/"}, ""}, {{"//p"}, "/P"}, {{"/DL", "test"}, "DL"}};
  for (const Case& c : cases) {
    BinaryResult result = Run(c.arguments);
    EXPECT_BYTES(std::string("\r\n\r\nInvalid command line option: /") + c.shown + "\r\n", result.output);
    EXPECT_EQ(result.exitStatus, 0);
  }
}

TEST_F(BinaryFixture, NoMatchNamesThePatternWithItsExtension) {
  BinaryResult result = Run({"nothing", "test*.dat"});
  EXPECT_BYTES("\r\n\r\nNo files found matching NOTHING.DBF\r\n\r\n\r\nNo files found matching TEST*.DAT\r\n", result.output);
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(BinaryFixture, WordsAfterTheFirstFileAreFileNames) {
  BinaryResult result = Run({"/p", "TeSt", "/d"});
  EXPECT_BYTES(std::string(kTestStructure) + "\r\n\r\n\r\nNo files found matching /D.DBF\r\n", result.output);
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(BinaryFixture, VersionAndHelpGoToStandardOutput) {
  BinaryResult version = Run({"--version", "/d", "test"});
  EXPECT_BYTES(std::string("vorn ") + VORN_VERSION +
                   "\nCopyright (C) 2026 the VORN developers\n"
                   "MIT License: free to use, change and pass on; there is no warranty.\n",
               version.output);
  EXPECT_EQ(version.exitStatus, 0);
  BinaryResult help = Run({"--help"});
  EXPECT_TRUE(help.output.starts_with("Usage: vorn [options] [--] file...\n")) << help.output;
  EXPECT_EQ(help.error, "");
  EXPECT_EQ(help.exitStatus, 0);
}

TEST_F(BinaryFixture, DoubleDashEndsTheOptionsSoAPathMayBeginWithASlash) {
  BinaryResult result = Run({"/p", "--", dir.path + "/test", "--"});
  EXPECT_BYTES(std::string(kTestStructure) + "\r\n" +
                   "\r\n\r\nNo files found matching --.DBF\r\n",
               result.output);
  EXPECT_EQ(result.exitStatus, 0);
}

// On POSIX "/" begins every absolute path: a word that is no option but finds a file begins the file names.
TEST_F(BinaryFixture, AnAbsolutePathTypedFirstIsAFileName) {
  std::string structure = std::string(kTestStructure) + "\r\n";
  for (std::vector<std::string> arguments : {std::vector<std::string>{dir.path + "/test"},
                                             std::vector<std::string>{dir.path + "/TEST.DBF"},
                                             std::vector<std::string>{dir.path + "/t*"},
                                             std::vector<std::string>{"/p", dir.path + "/test"}}) {
    BinaryResult result = Run(arguments);
    EXPECT_BYTES(structure, result.output) << arguments.back();
    EXPECT_EQ(result.exitStatus, 0);
  }
  // A word that finds nothing stays a bad option, and so do the options' own misspellings.
  for (std::string word : {dir.path + "/missing", std::string("//P"), dir.path + "/q*"})
    EXPECT_NE(Run({word}).output.find("Invalid command line option: /"), std::string::npos) << word;
}

TEST_F(BinaryFixture, OnlyOptionsWriteNothing) {
  BinaryResult result = Run({"/p", "/d"});
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(BinaryFixture, FailedWriteIsToldOnStandardErrorWithStatusOne) {
  BinaryRun run;
  run.arguments = {"/d", "test"};
  run.directory = dir.path;
  run.outputPath = "/dev/full";
  BinaryResult result = RunBinary(run);
  EXPECT_EQ(result.error, "\r\n\r\nError writing to redirected file\r\n");
  EXPECT_EQ(result.exitStatus, 1);
}

TEST_F(BinaryFixture, AnExportsFailedWriteIsToldWhateverFlushedIt) {
  // The missing file's line on standard error flushes the buffered records into the full device.
  BinaryRun run;
  run.arguments = {"/json", "test", "nosuch"};
  run.directory = dir.path;
  run.outputPath = "/dev/full";
  BinaryResult result = RunBinary(run);
  EXPECT_NE(result.error.find("Error writing to redirected file"), std::string::npos) << result.error;
  EXPECT_EQ(result.exitStatus, 1);
}

TEST_F(BinaryFixture, ReportOutputIsFlushedBeforeScreenText) {
  // Without a terminal the screen is standard error; sent to the same file, the question must follow the
  // report written before it, not jump ahead of text still in the output buffer.
  dir.Write("notes.txt", std::vector<unsigned char>(700, 'x'));
  BinaryRun run;
  run.arguments = {"test", "notes.txt"};
  run.directory = dir.path;
  run.input = "y";
  run.outputPath = dir.path + "/both.txt";
  run.errorsToOutput = true;
  BinaryResult result = RunBinary(run);
  EXPECT_BYTES(std::string(kTestStructure) + "\r\n" +
                   "\r\nWARNING: notes.txt does not appear to be a valid DBF or index file.\r\n"
                   "OK to skip this file (y,n)? \r\n"
                   "\r\n",
               result.output);
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(BinaryFixture, ClosedStandardInputAnswersNoQuestion) {
  // Were descriptor 0 left free, the first file opened would take it and answer the questions itself.
  std::vector<unsigned char> answers(700, 'x');
  answers[0] = 'n';
  answers[1] = 'd';
  dir.Write("notes.txt", answers);
  BinaryRun run;
  run.arguments = {"notes.txt", "test"};
  run.directory = dir.path;
  run.closeInput = true;
  BinaryResult result = RunBinary(run);
  EXPECT_BYTES("\r\n" + std::string(kTestStructure) + "\r\n", result.output);
  EXPECT_EQ(result.error,
            "\r\nWARNING: notes.txt does not appear to be a valid DBF or index file.\r\nOK to skip this file (y,n)? \r\n");
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(BinaryFixture, QuestionsNeverWaitOnInputThatCannotBeRead) {
  dir.Write("notes.txt", std::vector<unsigned char>(700, 'x'));
  BinaryRun run;
  run.arguments = {"notes.txt"};
  run.directory = dir.path;
  run.inputPath = dir.path;  // a directory: every read fails
  BinaryResult result = RunBinary(run);
  EXPECT_BYTES("\r\n", result.output);
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(BinaryFixture, FileSizeLimitIsToldAsAFailedWrite) {
  BinaryRun run;
  run.arguments = {"/d", "test"};
  run.directory = dir.path;
  run.outputPath = dir.path + "/limited.txt";
  run.fileSizeLimit = 100;
  BinaryResult result = RunBinary(run);  // a signal would fail the test
  EXPECT_EQ(result.error, "\r\n\r\nError writing to redirected file\r\n");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.output.size(), 100u);
}

// Into a file, full output buffers are written on a thread of their own: a dump of many buffers must be
// the bytes the program builds in memory, in order, with standard error's text after everything before it.
TEST_F(BinaryFixture, LargeOutputIntoAFileIsWholeAndInOrder) {
  fixtures::DbfBuilder big = fixtures::DbfBuilder().Field("NAME", 'C', 30).Field("AMOUNT", 'N', 9, 2).Field("DAY", 'D', 8);
  for (int i = 0; i < 30000; ++i)
    big.Record({"Person " + std::to_string(i), std::to_string(i % 9973) + ".25", "2024" + std::to_string(1001 + i % 28)});
  std::vector<unsigned char> table = big.Build();
  dir.Write("big.dbf", table);
  dir.Write("notes.txt", std::vector<unsigned char>(700, 'x'));
  const std::vector<std::vector<std::string>> commands = {
      {"/d", "big"}, {"/do", "/sdf", "big"}, {"/do", "/dlm", "big"}, {"/csv", "big", "notes.txt"}, {"/json", "big", "notes.txt"}};
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0] + " " + command[1]);
    testing::FakePlatform platform;
    platform.AddFile("big.dbf", table);
    platform.AddFile("notes.txt", std::vector<std::uint8_t>(700, 'x'));
    testing::FakeRunResult expected = testing::RunFake(platform, command);
    ASSERT_GT(expected.output.size(), 900'000u);  // many buffers' worth
    BinaryRun run;
    run.arguments = command;
    run.directory = dir.path;
    run.outputPath = dir.path + "/out.txt";
    run.errorsToOutput = true;
    BinaryResult result = RunBinary(run);
    // An export that passed over a named file (notes.txt is no table) says so in its status.
    EXPECT_EQ(result.exitStatus, command[0][1] == 'd' ? 0 : 2);
    EXPECT_EQ(result.exitStatus, expected.exitStatus);
    std::string whole = expected.output + expected.error;
    EXPECT_EQ(result.output.size(), whole.size());
    EXPECT_TRUE(result.output == whole) << "the bytes differ";
  }
  // A question on the screen (standard error here, in the same file) comes after all of the dump before it.
  {
    testing::FakePlatform platform;
    platform.AddFile("big.dbf", table);
    std::string dump = testing::RunFake(platform, {"/do", "/sdf", "big"}).output;
    BinaryRun run;
    run.arguments = {"/do", "/sdf", "big", "notes.txt"};
    run.directory = dir.path;
    run.input = "y";
    run.outputPath = dir.path + "/asked.txt";
    run.errorsToOutput = true;
    BinaryResult result = RunBinary(run);
    EXPECT_TRUE(result.output.compare(0, dump.size(), dump) == 0) << "the dump is not whole before the question";
    EXPECT_NE(result.output.find("OK to skip this file (y,n)? ", dump.size()), std::string::npos);
  }
  // A write that fails on that thread is told as any failed write, once, and the file ends at the limit.
  BinaryRun limited;
  limited.arguments = {"/csv", "big"};
  limited.directory = dir.path;
  limited.outputPath = dir.path + "/limited.txt";
  limited.fileSizeLimit = 300'000;
  BinaryResult result = RunBinary(limited);
  EXPECT_EQ(result.error, "\r\n\r\nError writing to redirected file\r\n");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.output.size(), 300'000u);
}

// The output is the same to the byte however many processors run it: on one (no helper of the check, the
// writing thread sharing the processor with the filling one) as on all the machine allows (the check's
// helpers over runs of records for a narrow table and over groups of fields for a wide one), and the same
// as the fake platform's single thread gives.
TEST_F(BinaryFixture, OnOneProcessorAsOnManyTheOutputIsTheSame) {
#if !defined(__linux__)
  GTEST_SKIP() << "runs on one processor by Linux's affinity";
#else
  fixtures::DbfBuilder narrow = fixtures::DbfBuilder().Field("NAME", 'C', 200).Field("AMOUNT", 'N', 10, 2).Field("DAY", 'D', 8);
  for (int i = 0; i < 42000; ++i)  // past the 8 MiB that pays for helpers
    narrow.Record({"Person " + std::to_string(i % 3000), i % 7001 == 5 ? "1,5" : std::to_string(i % 9973) + ".25",
                   "2024" + std::to_string(1001 + i % 28)}, i % 5000 == 9);
  fixtures::DbfBuilder wide;
  for (int f = 0; f < 150; ++f) wide.Field("F" + std::to_string(f), f % 3 == 1 ? 'N' : 'C', f % 3 == 1 ? 7 : 10, f % 3 == 1 ? 1 : 0);
  for (int i = 0; i < 11000; ++i) {
    std::vector<std::string> values;
    for (int f = 0; f < 150; ++f)
      values.push_back(f % 3 == 1 ? std::to_string((i * 7 + f) % 5000) + ".5" : "v" + std::to_string((i + f) % (20 + 4 * f)));
    wide.Record(values);
  }
  std::map<std::string, std::vector<unsigned char>> tables = {{"narrow.dbf", narrow.Build()}, {"wide.dbf", wide.Build()}};
  for (const auto& [name, bytes] : tables) {
    ASSERT_GT(bytes.size(), std::size_t{8} << 20);
    dir.Write(name, bytes);
  }
  for (const char* table : {"narrow", "wide"}) {
    for (std::vector<std::string> command : std::vector<std::vector<std::string>>{{"/csv"}, {"/json"}, {"/check"}, {"/check", "/json", "/del"}}) {
      command.push_back(table);
      SCOPED_TRACE(command[0] + " " + table);
      testing::FakePlatform platform;
      for (const auto& [name, bytes] : tables) platform.AddFile(name, bytes);
      testing::FakeRunResult expected = testing::RunFake(platform, command);
      for (bool oneProcessor : {false, true}) {
        BinaryRun run;
        run.arguments = command;
        run.directory = dir.path;
        run.outputPath = dir.path + "/out.txt";
        run.oneProcessor = oneProcessor;
        BinaryResult result = RunBinary(run);
        EXPECT_EQ(result.exitStatus, expected.exitStatus) << oneProcessor;
        EXPECT_EQ(result.output.size(), expected.output.size()) << oneProcessor;
        EXPECT_TRUE(result.output == expected.output) << "the bytes differ, on one processor: " << oneProcessor;
      }
    }
  }
#endif
}

// With too little address space for the writing thread's stack, the output is written in place: the
// same bytes, no abort.
TEST_F(BinaryFixture, OutputIntoAFileWithoutRoomForASecondThreadIsWrittenInPlace) {
#if defined(__SANITIZE_ADDRESS__) || VORN_CLANG_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any such limit leaves";
#else
  fixtures::DbfBuilder big = fixtures::DbfBuilder().Field("NAME", 'C', 60);
  for (int i = 0; i < 20000; ++i) big.Record({"Person " + std::to_string(i)});  // some buffers full
  std::vector<unsigned char> table = big.Build();
  dir.Write("big.dbf", table);
  testing::FakePlatform platform;
  platform.AddFile("big.dbf", table);
  std::string expected = testing::RunFake(platform, {"/csv", "big"}).output;
  BinaryRun run;
  run.arguments = {"/csv", "big"};
  run.directory = dir.path;
  run.addressSpaceLimit = 12L << 20;  // enough for the program, not for a thread's 8 MiB stack beside it
  BinaryResult result = RunBinary(run);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.error, "");
  EXPECT_TRUE(result.output == expected) << result.output.size() << " bytes, expected " << expected.size();
#endif
}

TEST_F(BinaryFixture, NamesWithBlanksAndDirectories) {
  mkdir((dir.path + "/Sub Dir").c_str(), 0755);
  dir.Write("Sub Dir/Inner.dbf", fixtures::DbfBuilder().Field("NAME", 'C', 10).Build());
  BinaryResult result = Run({"/id", "sub dir/inner"});
  EXPECT_BYTES("\r\nID of files in directory SUB DIR/:\r\nFile name        File type\r\n"
               "------------------------------------\r\nInner.dbf        DBF file\r\n",
               result.output);
}

TEST_F(BinaryFixture, QuestionsGoToTheScreenAndOnlyReportsToTheFile) {
  dir.Write("notes.txt", std::vector<unsigned char>(700, 'x'));
  BinaryResult result = Run({"notes.txt", "test"}, "nd");
  EXPECT_EQ(result.error,
            "\r\nWARNING: notes.txt does not appear to be a valid DBF or index file.\r\n"
            "OK to skip this file (y,n)? \r\nWhat type of should notes.txt be dumped as (Dbf, nTx, Ndx, Fdx, Idx)? \r\n");
  EXPECT_TRUE(result.output.starts_with("\r\nDBF file name     : notes.txt\r\n")) << result.output;
  EXPECT_EQ(result.output.find("WARNING"), std::string::npos);
  EXPECT_NE(result.output.find(kTestStructure), std::string::npos);
}

}  // namespace
}  // namespace vorn
