// The tags of compound indexes as the CDX and MDX reports show them, against two independent readers:
// Perl's XBase::Index (a CDX's tag names, expressions, key length, uniqueness and order; an MDX's names and
// key lengths), and Free Pascal's TDbf, whose own reading of the MDX files it wrote is kept beside them
// (tests/fixtures/indexes, made by tools/writer_fixtures/make_tdbf_mdx.pas).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/file_builders.h"
#include "support/run_binary.h"

namespace vorn {
namespace {

using testing::BinaryRun;
using testing::RunBinary;
using testing::RunShell;
using testing::ShellQuoted;
using testing::TempDirectory;

const std::string kIndexes = std::string(VORN_SOURCE_DIR) + "/tests/fixtures/indexes";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct ReportedTag {
  std::string name, keyType, length, unique, order, key, condition;
};

// The rows of the report's tag table, read by the columns its heading sets.
std::vector<ReportedTag> ReportedTags(const std::string& report) {
  std::vector<ReportedTag> tags;
  std::vector<std::string> lines = Lines(report);
  auto heading = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Tag ", 0) == 0; });
  if (heading == lines.end()) return tags;
  std::size_t type = heading->find("Type"), length = heading->find("Length"), unique = heading->find("Unique");
  std::size_t order = heading->find("Order"), key = heading->find("Key");
  for (auto line = heading + 1; line != lines.end() && !line->empty(); ++line) {
    if (line->size() > key && Trimmed(line->substr(0, key)).empty() && line->compare(key, 4, "FOR ") == 0) {
      tags.back().condition = line->substr(key + 4);
      continue;
    }
    ReportedTag tag;
    tag.name = Trimmed(line->substr(0, std::min(type, length) - 2));
    if (type != std::string::npos) tag.keyType = Trimmed(line->substr(type, 4));
    tag.length = Trimmed(line->substr(length - 2, 8));
    tag.unique = Trimmed(line->substr(unique, 9));
    tag.order = Trimmed(line->substr(order, 10));
    tag.key = line->size() > key ? line->substr(key) : "";
    tags.push_back(tag);
  }
  return tags;
}

std::string Report(const std::string& directory, const std::string& name) {
  BinaryRun run;
  run.arguments = {"/x", name};
  run.directory = directory;
  return RunBinary(run).output;
}

bool HaveXbaseIndex() { return RunShell("perl -MXBase::Index -e 1 2>/dev/null").first == 0; }

std::string XbaseReading(const std::string& path) {
  return RunShell("perl " + ShellQuoted(std::string(VORN_SOURCE_DIR) + "/tests/e2e/check_index_with_xbase.pl") + " " +
                  ShellQuoted(path))
      .second;
}

// The report's rows in the checker's form: name|key|FOR|key length|unique|order.
std::string AsXbaseLines(const std::vector<ReportedTag>& tags, bool namesAndLengthsOnly) {
  std::string lines;
  for (const ReportedTag& tag : tags) {
    if (namesAndLengthsOnly) {
      lines += tag.name + "|||" + tag.length + "||\n";
    } else {
      lines += tag.name + "|" + tag.key + "|" + tag.condition + "|" + tag.length + "|" +
               (tag.unique == "Unique" ? "unique" : "") + "|" + (tag.order == "Descending" ? "descending" : "ascending") +
               "\n";
    }
  }
  return lines;
}

fixtures::CdxTagSpec Tag(const std::string& name, const std::string& key, const std::string& condition = "",
                         std::uint16_t length = 10, bool unique = false, bool descending = false) {
  fixtures::CdxTagSpec tag;
  tag.name = name;
  tag.keyExpression = key;
  tag.forExpression = condition;
  tag.keyLength = length;
  tag.unique = unique;
  tag.descending = descending;
  return tag;
}

TEST(CompoundIndexes, CdxTagsAgreeWithXbaseIndex) {
  if (!HaveXbaseIndex()) GTEST_SKIP() << "libdbd-xbase-perl is not installed";
  using fixtures::CdxSpec;
  std::vector<fixtures::CdxTagSpec> many;
  for (int n = 1; n <= 60; ++n) many.push_back(Tag("T" + std::to_string(n), "UPPER(F" + std::to_string(n) + ")"));
  struct Case {
    const char* what;
    CdxSpec spec;
  };
  const Case cases[] = {
      {"one tag", {{Tag("NAME", "NAME", "", 20)}}},
      {"several, FOR, descending, unique",
       {{Tag("NAME", "UPPER(NAME)", "", 20), Tag("ACTIVE", "NAME", "!DELETED()", 20),
         Tag("BYDATE", "DTOS(BORN)", "", 8, false, true), Tag("CUSTID", "STR(CUSTID,10)", "CUSTID > 0", 10, true),
         Tag("NAMECITY", "UPPER(NAME)+UPPER(CITY)", "", 40)}}},
      {"an interior root over one leaf", {{Tag("ALPHA", "A"), Tag("BETA", "B")}, 40, true}},
      {"60 tags in leaves of 25 under an interior root", {many, 25}},
  };
  for (const Case& c : cases) {
    TempDirectory directory;
    std::string path = directory.Write("TEST.CDX", fixtures::BuildCdx(c.spec));
    std::vector<ReportedTag> tags = ReportedTags(Report(directory.path, "TEST.CDX"));
    EXPECT_EQ(tags.size(), c.spec.tags.size()) << c.what;
    EXPECT_EQ(AsXbaseLines(tags, false), XbaseReading(path)) << c.what;
  }
}

// TDbf's dBASE IV and dBASE 7 files, and its FoxPro table's (TDbf writes an MDX beside it too).
TEST(CompoundIndexes, MdxTagsAgreeWithTdbfAndXbaseIndex) {
  for (std::string table : {"tdbf_db4", "tdbf_db7", "tdbf_fox"}) {
    std::vector<ReportedTag> tags = ReportedTags(Report(kIndexes, table + ".mdx"));
    std::string tdbf;
    for (const ReportedTag& tag : tags)
      tdbf += tag.name + "|" + tag.key + "|" + (tag.order == "Descending" ? "descending" : "ascending") + "|" +
              (tag.unique == "Unique" ? "unique" : "") + "\n";
    EXPECT_EQ(tdbf, testing::ReadWholeFile(kIndexes + "/" + table + ".tdbf.txt")) << table;
    if (HaveXbaseIndex()) {
      EXPECT_EQ(AsXbaseLines(tags, true), XbaseReading(kIndexes + "/" + table + ".mdx")) << table;
    }
  }
}

}  // namespace
}  // namespace vorn
