// The wider structure report says when the files beside a table disagree with its header: the structural
// or production index that byte 28 promises or denies, and the shapes a shapefile's index counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using testing::FakePlatform;
using testing::RunFake;

// A .shx header of `shapes` shapes: file code 9994 and the length in 16-bit words, most significant first.
std::vector<std::uint8_t> Shx(std::uint32_t shapes) {
  std::vector<std::uint8_t> shx(100 + 8 * shapes, 0);
  shx[2] = 0x27;
  shx[3] = 0x0A;  // 9994
  std::uint32_t words = static_cast<std::uint32_t>(shx.size() / 2);
  for (int i = 0; i < 4; ++i) shx[24 + i] = static_cast<std::uint8_t>(words >> (24 - 8 * i));
  return shx;
}

TEST(CompanionNotes, TheIndexTheHeaderPromisesAndTheShapesBesideIt) {
  struct Case {
    std::uint8_t version;
    std::uint8_t flags;
    std::vector<std::string> beside;
    std::string note;  // empty: none
  };
  const Case cases[] = {
      {0x30, 0x01, {}, "Note: the header says a structural index T.CDX is beside the table; there is none."},
      {0x30, 0x01, {"T.CDX"}, ""},
      {0x30, 0x00, {"t.cdx"}, "Note: T.CDX is beside the table, and its header says it has no structural index."},
      {0xF5, 0x01, {}, "Note: the header says a structural index T.CDX is beside the table; there is none."},
      {0x04, 0x01, {}, "Note: the header says a production index T.MDX is beside the table; there is none."},
      {0x8B, 0x01, {"T.MDX"}, ""},
      {0x03, 0x01, {"T.MDX"}, ""},
      {0x03, 0x01, {"T.CDX"}, ""},
      {0x03, 0x01, {}, "Note: the header says an index (T.CDX or T.MDX) is beside the table; there is none."},
      {0x03, 0x00, {"T.MDX"}, "Note: T.MDX is beside the table, and its header says it has no production index."},
      {0x03, 0x00, {}, ""},
      {0x30, 0x02, {}, "Note: the header says the table has a memo file T.FPT; there is none beside it."},
      {0x30, 0x02, {"T.FPT"}, ""},
      {0x30, 0x00, {"t.fpt"}, "Note: T.FPT is beside the table, and its header says it has no memo field."},
      {0x30, 0x04, {}, "Note: the header says the table is a database container, and its name is not a .dbc's."},
      {0x30, 0x07, {"T.CDX", "T.FPT"}, "Note: the header says the table is a database container, and its name is not a .dbc's."},
      {0xF5, 0x02, {}, ""},  // byte 28 of a FoxPro 2 table says nothing of memos
  };
  for (const Case& c : cases) {
    DbfBuilder builder = DbfBuilder().Version(c.version).Field("N", 'N', 2).Record({"1"}).WithByte(28, c.flags);
    if (c.version == 0x30) builder.Backlink();
    if (c.version == 0x04) builder.Dbase7Descriptors();
    FakePlatform platform;
    platform.AddFile("T.DBF", builder.Build());
    for (const std::string& name : c.beside) platform.AddFile(name, std::vector<std::uint8_t>(512, 0));
    std::string output = RunFake(platform, {"/x", "/d", "t"}).output;
    bool noted = output.find("Note: ") != std::string::npos;
    if (c.note.empty()) {
      EXPECT_FALSE(noted) << int(c.version) << "\n" << output;
    } else {
      EXPECT_NE(output.find(c.note + "\r\n"), std::string::npos) << int(c.version) << "\n" << output;
    }
    // Without /x the report is as it was.
    FakePlatform plain;
    plain.AddFile("T.DBF", builder.Build());
    EXPECT_EQ(RunFake(plain, {"/d", "t"}).output.find("Note: "), std::string::npos);
  }
  // A container's own name: its memo file is a .dct.
  for (std::uint8_t flags : {0x06, 0x02}) {
    FakePlatform platform;
    platform.AddFile("APP.DBC", DbfBuilder().Version(0x30).Field("N", 'N', 2).Backlink().WithByte(28, flags).Build());
    platform.AddFile("APP.DCT", std::vector<std::uint8_t>(512, 0));
    std::string output = RunFake(platform, {"/x", "/d", "app.dbc"}).output;
    bool noted = output.find("Note: the table is named as a database container, and its header says it is none.\r\n") !=
                 std::string::npos;
    EXPECT_EQ(noted, flags == 0x02) << output;
    EXPECT_EQ(output.find("memo"), std::string::npos) << output;
  }
  std::vector<std::uint8_t> table = DbfBuilder().Field("N", 'N', 2).Record({"1"}).Record({"2"}).Build();
  for (std::uint32_t shapes : {2u, 3u}) {
    FakePlatform platform;
    platform.AddFile("roads.dbf", table);
    platform.AddFile("roads.shx", Shx(shapes));
    std::string output = RunFake(platform, {"/x", "/d", "roads"}).output;
    bool noted = output.find("Note: roads.shx counts 3 shapes, the table 2 records.\r\n") != std::string::npos;
    EXPECT_EQ(noted, shapes == 3) << output;
  }
}

}  // namespace
}  // namespace vorn
