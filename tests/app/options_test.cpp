// The option table: every row, the interplay of options that touch the same flag, and the words that end
// the option phase.
#include "app/options.h"

#include <gtest/gtest.h>

#include "text/text.h"
#include "support/fake_platform.h"
#include "support/fake_run.h"
#include "support/golden.h"
#include "support/usage_text.h"

namespace vorn {
namespace {

using testing::FakePlatform;

struct OptionCase {
  std::vector<std::string> words;
  RunOptions expected;
  std::size_t firstFileWord;
};

RunOptions Options(std::initializer_list<bool RunOptions::*> set, char delimiter = ' ') {
  RunOptions options;
  for (bool RunOptions::*flag : set) options.*flag = true;
  options.delimiter = delimiter;
  return options;
}

void ExpectSame(const RunOptions& a, const RunOptions& b, const std::string& label) {
  EXPECT_EQ(a.pause, b.pause) << label;
  EXPECT_EQ(a.dump, b.dump) << label;
  EXPECT_EQ(a.dumpOnly, b.dumpOnly) << label;
  EXPECT_EQ(a.sdf, b.sdf) << label;
  EXPECT_EQ(a.delimited, b.delimited) << label;
  EXPECT_EQ(a.autoSkip, b.autoSkip) << label;
  EXPECT_EQ(a.idOnly, b.idOnly) << label;
  EXPECT_EQ(a.delimiter, b.delimiter) << label;
  EXPECT_EQ(a.codePage, b.codePage) << label;
  // Every field, those above and any added later.
  EXPECT_TRUE(a == b) << label;
}

RunOptions WithCodePage(RunOptions options, const char* name) {
  options.codePage = CodePage{name};
  return options;
}

RunOptions WithTable(RunOptions options, const char* name) {
  options.tableName = name;
  return options;
}

RunOptions Exporting(RunOptions options, ExportFormat format, char separator = ',') {
  options.exportFormat = format;
  options.csvSeparator = separator;
  return options;
}

TEST(Options, SetTheirFlags) {
  using R = RunOptions;
  const OptionCase cases[] = {
      {{"/p", "/P", "-pause"}, Options({&R::pause}), 4},
      {{"/Pause"}, Options({&R::pause}), 2},
      {{"/DO"}, Options({&R::dump, &R::dumpOnly}), 2},
      {{"/d"}, Options({&R::dump}), 2},
      {{"/dump"}, Options({&R::dump}), 2},
      {{"/DLM"}, Options({&R::delimited}), 2},
      {{"/DLM|"}, Options({&R::delimited}, '|'), 2},
      {{"/dlmx"}, Options({&R::delimited}, 'X'), 2},
      {{"/DLMTAB"}, Options({&R::delimited}, 'T'), 2},
      {{"/DLM,;"}, Options({&R::delimited}, ','), 2},
      {{"/SDF"}, Options({&R::sdf}), 2},
      {{"/SDF", "/DLM;"}, Options({&R::delimited}, ';'), 3},
      {{"/DLM;", "/SDF"}, Options({&R::sdf}, ';'), 3},
      {{"/a"}, Options({&R::autoSkip}), 2},
      {{"/id"}, Options({&R::idOnly, &R::autoSkip}), 2},
      {{"/ID", "/DO"}, Options({&R::dump, &R::dumpOnly, &R::autoSkip}), 3},
      {{"/DO", "/ID"}, Options({&R::idOnly, &R::autoSkip}), 3},
      {{"/ID", "/D"}, Options({&R::dump, &R::autoSkip}), 3},
      {{"/DO", "/D"}, Options({&R::dump, &R::dumpOnly}), 3},
      {{"/ p "}, Options({&R::pause}), 2},
      {{"/p", "test", "/d"}, Options({&R::pause}), 2},
      {{"test", "/d"}, Options({}), 1},
      {{"/p", ""}, Options({&R::pause}), 2},
      {{"/cp:850", "/d"}, WithCodePage(Options({&R::dump}), "CP850"), 3},
      {{"--sdf", "--DO"}, Options({&R::sdf, &R::dump, &R::dumpOnly}), 3},
      {{"--dlm,"}, Options({&R::delimited}, ','), 2},
      {{"--id"}, Options({&R::idOnly, &R::autoSkip}), 2},
      {{"--"}, Options({}), 2},
      {{"--", "/d"}, Options({}), 2},
      {{"/d", "--", "-x", "--"}, Options({&R::dump}), 3},
      {{"/CP:UTF-8", "/cp:cp1252"}, WithCodePage(Options({}), "CP1252"), 3},
      {{"/x", "/d"}, Options({&R::allVersions, &R::dump}), 3},
      {{"/csv"}, Exporting(Options({}), ExportFormat::Csv), 2},
      {{"/CSV;", "/del"}, Exporting(Options({&R::withDeleted}), ExportFormat::Csv, ';'), 3},
      {{"/json", "/x"}, Exporting(Options({&R::allVersions}), ExportFormat::Json), 3},
      {{"/sqlite", "/drop", "/blanknull"}, Exporting(Options({&R::dropTable, &R::blankNull}), ExportFormat::Sqlite), 4},
      {{"/PG", "/append", "/json", "/pg"}, Exporting(Options({&R::appendRows}), ExportFormat::Postgres), 5},
      {{"/pg", "/TABLE:Folk"}, WithTable(Exporting(Options({}), ExportFormat::Postgres), "folk"), 3},
      {{"/pg", "/insert"}, Exporting(Options({&R::insertRows}), ExportFormat::Postgres), 3},
  };
  for (const OptionCase& c : cases) {
    FakePlatform platform;
    vorn::Run run(platform.Interfaces(), {});
    run.arguments = c.words;
    std::size_t first = 0;
    std::string label = ::testing::PrintToString(c.words);
    ASSERT_EQ(ReadOptions(run, first), OptionOutcome::GoOn) << label;
    EXPECT_EQ(first, c.firstFileWord) << label;
    EXPECT_EQ(run.currentArgument, CommandWord(run, first)) << label;
    ExpectSame(run.options, c.expected, label);
    EXPECT_EQ(platform.StandardOutput(), "") << label;
  }
}

TEST(Options, BadOptionIsNamedWithASlash) {
  struct Case { std::vector<std::string> words; const char* shown; };
  const Case cases[] = {
      {{"/z", "test"}, "Z"}, {{"-z"}, "Z"}, {{"/"}, ""}, {{"//P"}, "/P"}, {{"/DL"}, "DL"},
      {{"/p", "/zz"}, "ZZ"}, {{"-\tq  "}, "Q"}, {{"/cp:999"}, "CP:999"}, {{"/cp"}, "CP"}, {{"/cp:"}, "CP:"},
      {{"--z"}, "Z"}, {{"---z"}, "-Z"}, {{"/help"}, "HELP"}, {{"/--help"}, "--HELP"}, {{"-version"}, "VERSION"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    vorn::Run run(platform.Interfaces(), {});
    run.consoleMode = ConsoleMode::StandardOutput;
    run.arguments = c.words;
    std::size_t first = 0;
    EXPECT_EQ(ReadOptions(run, first), OptionOutcome::Stop);
    EXPECT_BYTES(std::string("\r\n\r\nInvalid command line option: /") + c.shown + "\r\n", platform.StandardOutput());
  }
}

// With /csv or /json, standard output holds data only: a bad option is told on standard error, a CSV
// separator that would break the format among them, and the run's status is 2.
TEST(Options, ABadOptionOfAnExportGoesToStandardError) {
  struct Case { std::vector<std::string> words; const char* shown; };
  const Case cases[] = {
      {{"/csv\""}, "CSV\""}, {{"/csv\r"}, "CSV?"}, {{"/csv\n"}, "CSV?"}, {{"/csv\xE9"}, "CSV?"},  // shown safe
      {{"/json", "/z", "t"}, "Z"}, {{"/z", "/csv", "t"}, "Z"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    testing::FakeRunResult result = testing::RunFake(platform, c.words);
    EXPECT_EQ(result.output, "") << c.shown;
    EXPECT_EQ(result.error, std::string("vorn: Invalid command line option: /") + c.shown + "\n");
    EXPECT_EQ(result.exitStatus, 2) << c.shown;
  }
}

TEST(Options, HelpEndsTheRunBeforeLaterWords) {
  for (const char* help : {"/?", "/h", "-?", "/H"}) {
    FakePlatform platform;
    vorn::Run run(platform.Interfaces(), {});
    run.consoleMode = ConsoleMode::StandardOutput;
    run.arguments = {ToUpper(help), "/X", "TEST"};
    std::size_t first = 0;
    EXPECT_EQ(ReadOptions(run, first), OptionOutcome::Stop) << help;
    EXPECT_EQ(platform.screen, "[clear]") << help;
    EXPECT_BYTES(testing::kUsageText, platform.StandardOutput()) << help;
  }
}

TEST(Options, HelpNamesEveryOptionWithinEightyColumns) {
  // Written out here, not taken from the program: a new option must be added to the reference too.
  const char* everyOption[] = {"/p",  "/a",      "/id",   "/d ",  "/do", "/sdf", "/dlm[c]", "/cp:NAME",  "/x",
                               "/csv[c]", "/json", "/del", "/?", "/h", "--help", "--version", "-- "};
  FakePlatform platform;
  vorn::Run run(platform.Interfaces(), {});
  run.consoleMode = ConsoleMode::StandardOutput;
  run.arguments = {"--HELP", "/X"};
  std::size_t first = 0;
  EXPECT_EQ(ReadOptions(run, first), OptionOutcome::Stop);
  const std::string& help = platform.StandardOutput();
  for (const char* option : everyOption) EXPECT_NE(help.find(std::string(" ") + option), std::string::npos) << option;
  std::size_t start = 0;
  while (start < help.size()) {
    std::size_t end = help.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "every line ends in LF";
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    EXPECT_EQ(help.substr(start, end - start).find('\r'), std::string::npos);
    start = end + 1;
  }
  EXPECT_EQ(help.find("Invalid"), std::string::npos);
  EXPECT_EQ(platform.screen, "");  // no clearing: the reference is text for a pager or a file
}

TEST(CommandWord, EmptyPastTheLastWord) {
  FakePlatform platform;
  vorn::Run run(platform.Interfaces(), {});
  run.arguments = {"A B", "C"};
  EXPECT_EQ(CommandWord(run, 1), "A B");
  EXPECT_EQ(CommandWord(run, 2), "C");
  EXPECT_EQ(CommandWord(run, 3), "");
  EXPECT_EQ(CommandWord(run, 0), "");
}

}  // namespace
}  // namespace vorn
