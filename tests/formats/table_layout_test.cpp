// The wider table test: which descriptor layout a header shows, and which headers are no table.
#include <gtest/gtest.h>

#include <optional>

#include "fixtures/file_builders.h"
#include "formats/dbf_table.h"
#include "support/fake_platform.h"
#include "support/fake_run.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;

std::optional<DescriptorForm> FormOf(const fixtures::Bytes& file) {
  std::size_t headerLength = file.size() > 9 ? file[8] + 256u * file[9] : 0;
  return ConsistentTableForm(std::span<const std::uint8_t>(file.data(), std::min(headerLength, file.size())));
}

TEST(TableLayout, TheHeaderLengthDecidesTheLayout) {
  DbfBuilder fields = DbfBuilder().Field("NAME", 'C', 10).Field("AGE", 'N', 3).Record({"JONES", "42"});
  struct Case { const char* label; fixtures::Bytes file; std::optional<DescriptorForm> form; };
  const Case cases[] = {
      {"dBASE III", DbfBuilder(fields).FieldOffsets().Build(), DescriptorForm::Dbase},
      {"a 4 in the version byte of a 32-byte layout", DbfBuilder(fields).Version(4).Build(), DescriptorForm::Dbase},
      {"dBASE 7", DbfBuilder(fields).Version(4).Dbase7Descriptors().Build(), DescriptorForm::Dbase7},
      {"dBASE 7 with memo", DbfBuilder(fields).Version(0x8C).Dbase7Descriptors().Build(), DescriptorForm::Dbase7},
      {"Visual FoxPro's backlink", DbfBuilder(fields).Version(0x30).Backlink().Build(), DescriptorForm::Dbase},
      // A version byte no known writer uses (python's dbf writes 0 for FoxPro) is a table when the header is
      // consistent in every other way, its header length included.
      {"a version byte no writer uses", DbfBuilder(fields).Version(0x00).Build(), DescriptorForm::Dbase},
      {"an unknown version and a header length off by 3", DbfBuilder(fields).Version(0x00).HeaderLength(100).Build(),
       std::nullopt},
      {"a record shorter than its fields", DbfBuilder(fields).RecordLength(12).Build(), std::nullopt},
      {"a longer record is a table (with a note)", DbfBuilder(fields).RecordLength(40).Build(), DescriptorForm::Dbase},
      {"no terminator inside the header length", DbfBuilder(fields).StoredHeaderLength(64).Build(), std::nullopt},
      {"a name that begins with a blank", DbfBuilder().Field(" NAME", 'C', 10).Build(), std::nullopt},
      {"a control character in a name", DbfBuilder().Field("NA\x01ME", 'C', 10).Build(), std::nullopt},
      // Perl's XBase fills an 11-character name's block without a NUL.
      {"a name of 11 bytes without a NUL", DbfBuilder().Field("ABCDEFGHIJK", 'C', 10).Build(), DescriptorForm::Dbase},
      {"a name of 11 bytes and a header length off by 3",
       DbfBuilder().Field("ABCDEFGHIJK", 'C', 10).HeaderLength(68).Build(), std::nullopt},
      {"a name of 11 bytes with a control character", DbfBuilder().Field("ABCDEFGHIJ\x01", 'C', 10).Build(),
       std::nullopt},
      {"a type byte that is no letter", DbfBuilder().Field("NAME", '\x05', 10).Build(), std::nullopt},
      {"no fields, a record of the flag alone", DbfBuilder().Build(), DescriptorForm::Dbase},
      {"no fields but a longer record", DbfBuilder().RecordLength(5).Build(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FormOf(c.file), c.form) << c.label;
}

// A dBASE 7 table whose language driver name happens to pass the plain test: read wide, its 48-byte
// descriptors are read as such, not as the 32-byte ones the plain walk sees.
TEST(TableLayout, ADbase7TableThatPassesThePlainTestIsReadByItsLayout) {
  DbfBuilder builder = DbfBuilder().Version(4).Dbase7Descriptors().Field("CITY", 'C', 12).Record({"OSLO"});
  const char* driverName = "DBWINUS0LANG";  // 12 characters from offset 32: a "name" and a "type" byte
  for (std::size_t i = 0; driverName[i] != 0; ++i) builder.WithByte(32 + i, static_cast<std::uint8_t>(driverName[i]));
  builder.WithByte(48, 1);  // the first "descriptor's" width is not zero
  auto output = [&](std::vector<std::string> arguments) {
    testing::FakePlatform platform;
    platform.AddFile("T.DBF", builder.Build());
    return testing::RunFake(platform, arguments).output;
  };
  std::string plain = output({"t"});
  std::string wide = output({"/x", "t"});
  EXPECT_NE(plain.find("DBWINUS0LAN"), std::string::npos) << plain;  // passed the plain test
  EXPECT_EQ(wide.find("DBWINUS0LAN"), std::string::npos) << wide;
  EXPECT_NE(wide.find("\r\n   1      CITY         Character     12    \r\n"), std::string::npos) << wide;
  EXPECT_NE(output({"/x", "/id", "t"}).find("DBF (dBASE 7)"), std::string::npos);
}

}  // namespace
}  // namespace vorn
