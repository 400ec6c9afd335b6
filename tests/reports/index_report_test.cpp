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
