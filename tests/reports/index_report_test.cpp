// Golden tests of the NTX and NDX header reports over a table of header variations.
#include <gtest/gtest.h>

#include "fixtures/file_builders.h"
#include "reports/index_reports.h"
#include "support/fake_run.h"
#include "support/golden.h"

namespace vorn {
namespace {

using fixtures::Bytes;
using testing::FakePlatform;

// Decodes `file` and runs one report on it, as the run loop does for a recognised index.
template <typename Header>
std::string Report(Header (*read)(FileReader&),
                   void (*report)(LineWriter&, const Header&, std::string_view, std::string_view, const CodePage&),
                   const Bytes& file,
                   const std::string& typeName) {
  FakePlatform platform;
  platform.AddFile("TEST.IDX", file);
  LineWriter writer(platform, platform);
  FileReader reader;
  EXPECT_TRUE(OpenReader(reader, platform, "TEST.IDX"));
  report(writer, read(reader), typeName, "TEST.IDX", DosCodePage());
  CloseReader(reader);
  return platform.StandardOutput();
}

std::string NtxReport(const std::string& key, const std::string& unique, const std::string& version = "1",
                      const std::string& name = "NTX") {
  return "\r\n\r\n" + name + " name :  TEST.IDX\r\nKey Size :  10\r\nKey      :  " + key + "\r\nUnique   :  " + unique +
         "\r\nVersion  :  " + version + "\r\nDecimals :  0\r\n";
}

TEST(NtxReport, UniqueAtEitherPlace) {
  struct Case { std::uint8_t at278, at626; const char* shown; };
  const Case cases[] = {
      {0, 0, "Off"}, {1, 0, "On"}, {0, 1, "On"}, {9, 0, "Off"}, {0, 9, "Off"}, {32, 32, "Off"},
      {32, 0, "Off"}, {2, 0, "On"}, {0, 2, "On"}, {9, 1, "On"},
  };
  for (const Case& c : cases) {
    fixtures::NtxSpec spec;
    spec.unique = c.at278;
    spec.legacyUnique = c.at626;
    EXPECT_BYTES(NtxReport("NAME", c.shown), Report(ReadNtxHeader, ReportNtxHeader, fixtures::BuildNtx(spec), "NTX"))
        << int(c.at278) << " " << int(c.at626);
  }
}

TEST(NtxReport, VersionAndKeyExpressions) {
  fixtures::NtxSpec spec;
  spec.version = 256;
  spec.keyExpression = "";
  EXPECT_BYTES(NtxReport("", "Off", "256"), Report(ReadNtxHeader, ReportNtxHeader, fixtures::BuildNtx(spec), "NTX"));
  spec.version = 1;
  spec.keyExpression = std::string(240, 'k') + "  ";  // 242 characters, trailing blanks kept
  EXPECT_BYTES(NtxReport(spec.keyExpression, "Off"), Report(ReadNtxHeader, ReportNtxHeader, fixtures::BuildNtx(spec), "NTX"));
  spec.keyExpression = std::string(250, 'k');
  EXPECT_BYTES(NtxReport(std::string(242, 'k'), "Off"), Report(ReadNtxHeader, ReportNtxHeader, fixtures::BuildNtx(spec), "NTX"));
  spec.keyExpression = "upper(Name)+dtos(Born)";
  EXPECT_BYTES(NtxReport("upper(Name)+dtos(Born)", "Off", "1", ""), Report(ReadNtxHeader, ReportNtxHeader, fixtures::BuildNtx(spec), ""));
}

TEST(NtxReport, ShortFileReadsAsZeros) {
  EXPECT_BYTES(
      "\r\n\r\n name :  TEST.IDX\r\nKey Size :  0\r\nKey      :  \r\nUnique   :  Off\r\nVersion  :  0\r\nDecimals :  0\r\n",
      Report(ReadNtxHeader, ReportNtxHeader, Bytes(10, 0), ""));
}

std::string NdxReport(const std::string& key, const std::string& unique, const std::string& type) {
  return "\r\n\r\nNDX name :  TEST.IDX\r\nKey Size :  10\r\nKey      :  " + key + "\r\nUnique   :  " + unique +
         "\r\nKey type :  " + type + "\r\n";
}

TEST(NdxReport, KeyTypesUniqueAndKeys) {
  struct Case { std::uint16_t keyType; std::uint8_t unique; std::string key; std::string shownKey; const char* shownUnique; const char* shownType; };
  const Case cases[] = {
      {0x0000, 0, "NAME", "NAME", "Off", "Character"},
      {0x0001, 1, "NAME", "NAME", "On", "Numeric"},
      {0x0100, 9, "NAME", "NAME", "Off", "Numeric"},
      {0, 32, " LEADING", " LEADING", "Off", "Character"},
      {0, 2, std::string(250, 'x'), std::string(242, 'x'), "On", "Character"},
      {0, 0, std::string(242, 'y'), std::string(242, 'y'), "Off", "Character"},
  };
  for (const Case& c : cases) {
    fixtures::NdxSpec spec;
    spec.keyType = c.keyType;
    spec.unique = c.unique;
    spec.keyExpression = c.key;
    EXPECT_BYTES(NdxReport(c.shownKey, c.shownUnique, c.shownType), Report(ReadNdxHeader, ReportNdxHeader, fixtures::BuildNdx(spec), "NDX"));
  }
}

TEST(IndexReports, TwoInARowStandApartByTwoEmptyLines) {
  FakePlatform platform;
  platform.AddFile("A.NTX", fixtures::BuildNtx({}));
  platform.AddFile("B.NTX", fixtures::BuildNtx({}));
  auto reportOf = [](const std::string& name) {
    std::string report = NtxReport("NAME", "Off");
    return report.replace(report.find("TEST.IDX"), 8, name);
  };
  EXPECT_BYTES(reportOf("A.NTX") + reportOf("B.NTX") + "\r\n", testing::RunFake(platform, {"*.ntx"}).output);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

std::string CompoundReport(const fixtures::Bytes& file, const std::string& name) {
  FakePlatform platform;
  platform.AddFile(name, file);
  return testing::RunFake(platform, {"/x", name}).output;
}

fixtures::CdxTagSpec CdxTag(const std::string& name, const std::string& key, const std::string& condition = "") {
  fixtures::CdxTagSpec tag;
  tag.name = name;
  tag.keyExpression = key;
  tag.forExpression = condition;
  return tag;
}

const std::string kCdxHeading = "Tag         Length  Unique     Order       Key\r\n";

TEST(CdxReport, TagsInDirectoryOrderWithTheirKinds) {
  fixtures::CdxSpec spec;
  spec.tags = {CdxTag("NAME", "UPPER(NAME)"), CdxTag("ACTIVE", "NAME", "!DELETED()"), CdxTag("ID", "ID"),
               CdxTag("BORN", "DTOS(BORN)")};
  spec.tags[0].keyLength = 20;
  spec.tags[2].candidate = true;
  spec.tags[3].unique = true;
  spec.tags[3].descending = true;
  spec.tags[3].keyLength = 8;
  fixtures::Bytes file = fixtures::BuildCdx(spec);
  EXPECT_BYTES("\r\n\r\nCDX name :  TEST.CDX\r\nBlocks   :  " + std::to_string(file.size() / 512) +
                   " of 512 bytes\r\nTags     :  4\r\n\r\n" + kCdxHeading +
                   "ACTIVE          10             Ascending   NAME\r\n"
                   "                                           FOR !DELETED()\r\n"
                   "BORN             8  Unique     Descending  DTOS(BORN)\r\n"
                   "ID              10  Candidate  Ascending   ID\r\n"
                   "NAME            20             Ascending   UPPER(NAME)\r\n"
                   "\r\n",
               CompoundReport(file, "TEST.CDX"));
}

// Each damage is a line of its own, the tags before it still shown; none reads outside the file or loops.
TEST(CdxReport, DamagedDirectoriesAndTagsAreTold) {
  fixtures::CdxSpec two;
  two.tags = {CdxTag("ALPHA", "A"), CdxTag("BETA", "B")};
  fixtures::Bytes file = fixtures::BuildCdx(two);
  std::size_t leaf = fixtures::CdxFirstLeafOffset(two);
  std::string rows = "ALPHA           10             Ascending   A\r\nBETA            10             Ascending   B\r\n";
  auto head = [&](std::size_t bytes, int tags) {
    return "\r\n\r\nCDX name :  TEST.CDX\r\nBlocks   :  " + std::to_string(bytes / 512) + " of 512 bytes\r\nTags     :  " +
           std::to_string(tags) + "\r\n";
  };
  // A leaf whose right sibling is itself.
  fixtures::Bytes loop = file;
  loop[leaf] = 2;
  for (int i = 0; i < 4; ++i) loop[leaf + 8 + i] = static_cast<std::uint8_t>(leaf >> (8 * i));
  EXPECT_BYTES(head(loop.size(), 2) + "\r\n" + kCdxHeading + rows +
                   "\r\nNote: the tag directory loops; the tags above are the ones read.\r\n\r\n",
               CompoundReport(loop, "TEST.CDX"));
  // The second tag's header past the end of the file.
  fixtures::Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(fixtures::CdxTagHeaderOffset(two, 1) + 600));
  EXPECT_BYTES(head(cut.size(), 2) + "\r\n" + kCdxHeading + rows.substr(0, rows.find("BETA")) +
                   "BETA        its header at offset " + std::to_string(fixtures::CdxTagHeaderOffset(two, 1)) +
                   " lies outside the file.\r\n\r\n",
               CompoundReport(cut, "TEST.CDX"));
  // A leaf claiming more keys than it can hold.
  fixtures::Bytes crowded = file;
  crowded[leaf + 2] = 200;
  EXPECT_BYTES(head(crowded.size(), 0) +
                   "\r\nNote: a leaf of the tag directory holds more keys than fit in it; no tag is read.\r\n\r\n",
               CompoundReport(crowded, "TEST.CDX"));
  // No tags at all.
  fixtures::CdxSpec none;
  fixtures::Bytes empty = fixtures::BuildCdx(none);
  EXPECT_BYTES(head(empty.size(), 0) + "\r\n", CompoundReport(empty, "TEST.CDX"));
}

fixtures::MdxTagSpec MdxTag(const std::string& name, const std::string& key, char type, std::uint16_t length) {
  fixtures::MdxTagSpec tag;
  tag.name = name;
  tag.keyExpression = key;
  tag.keyType = type;
  tag.keyLength = length;
  return tag;
}

const std::string kMdxHeading = "Tag         Type  Length  Unique     Order       Key\r\n";

TEST(MdxReport, TagsWithTypesAndForExpressions) {
  fixtures::MdxSpec spec;
  spec.tags = {MdxTag("NAME", "UPPER(NAME)", 'C', 20), MdxTag("AMOUNT", "AMOUNT", 'N', 12),
               MdxTag("BORN", "BORN", 'D', 8)};
  spec.tags[1].descending = true;
  spec.tags[1].unique = true;
  spec.tags[2].forExpression = ".NOT. DELETED()";
  EXPECT_BYTES("\r\n\r\nMDX name :  PEOPLE.MDX\r\nTable    :  PEOPLE\r\nBlock    :  1024 bytes\r\nTags     :  3\r\n\r\n" +
                   kMdxHeading +
                   "NAME        C         20             Ascending   UPPER(NAME)\r\n"
                   "AMOUNT      N         12  Unique     Descending  AMOUNT\r\n"
                   "BORN        D          8             Ascending   BORN\r\n"
                   "                                                 FOR .NOT. DELETED()\r\n"
                   "\r\n",
               CompoundReport(fixtures::BuildMdx(spec), "PEOPLE.MDX"));
}

TEST(MdxReport, NoTagsAllTagsAndATagOutsideTheFile) {
  std::string head = "\r\n\r\nMDX name :  PEOPLE.MDX\r\nTable    :  PEOPLE\r\nBlock    :  1024 bytes\r\nTags     :  ";
  fixtures::MdxSpec spec;
  EXPECT_BYTES(head + "0\r\n\r\n", CompoundReport(fixtures::BuildMdx(spec), "PEOPLE.MDX"));
  std::string rows;
  for (int n = 1; n <= 47; ++n) {
    std::string name = "TAG" + std::to_string(n);
    spec.tags.push_back(MdxTag(name, "NAME", 'C', 10));
    rows += name + std::string(10 - name.size(), ' ') + "  C         10             Ascending   NAME\r\n";
  }
  fixtures::Bytes all = fixtures::BuildMdx(spec);
  EXPECT_BYTES(head + "47\r\n\r\n" + kMdxHeading + rows + "\r\n", CompoundReport(all, "PEOPLE.MDX"));
  // The last tag's header page cut off.
  fixtures::Bytes cut(all.begin(), all.end() - 1024);
  std::string lastRow = "TAG47       C         10             Ascending   NAME\r\n";
  EXPECT_BYTES(head + "47\r\n\r\n" + kMdxHeading + rows.substr(0, rows.size() - lastRow.size()) +
                   "TAG47       its header at page " + std::to_string((2048 + 46 * 1024) / 512) +
                   " lies outside the file.\r\n\r\n",
               CompoundReport(cut, "PEOPLE.MDX"));
}

TEST(CompoundKinds, NamedOnlyUnderTheWiderRecognition) {
  fixtures::CdxSpec cdx;
  cdx.tags = {CdxTag("NAME", "NAME")};
  fixtures::MdxSpec mdx;
  mdx.tags = {MdxTag("NAME", "NAME", 'C', 10)};
  auto listing = [&](std::vector<std::string> arguments) {
    FakePlatform platform;
    platform.AddFile("A.CDX", fixtures::BuildCdx(cdx));
    platform.AddFile("B.MDX", fixtures::BuildMdx(mdx));
    return testing::RunFake(platform, arguments).output;
  };
  std::string wide = listing({"/x", "/id", "*.*"});
  EXPECT_NE(wide.find("A.CDX            CDX (FoxPro compound index)\r\n"), std::string::npos) << wide;
  EXPECT_NE(wide.find("B.MDX            MDX (dBASE production index)\r\n"), std::string::npos) << wide;
  std::string plain = listing({"/id", "*.*"});
  EXPECT_EQ(plain.find("CDX ("), std::string::npos) << plain;
  EXPECT_EQ(plain.find("MDX ("), std::string::npos) << plain;
}

}  // namespace
}  // namespace vorn
