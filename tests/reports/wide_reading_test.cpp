// The wide reading (/x): tables of later versions recognised by their header, their structure with every
// type word and the notes on what the header gets wrong, binary values shown as text, and the FoxPro IDX
// report. Without /x the same files are handled as before.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"
#include "support/golden.h"

namespace vorn {
namespace {

using fixtures::BuildIdx;
using fixtures::DbfBuilder;
using fixtures::IdxSpec;
using testing::FakePlatform;
using testing::RunFake;

std::string Output(const std::string& name, const std::vector<std::uint8_t>& bytes, std::vector<std::string> arguments,
                std::vector<int> keys = {}) {
  FakePlatform platform;
  platform.AddFile(name, bytes);
  platform.keys.assign(keys.begin(), keys.end());
  return RunFake(platform, arguments).output;
}

std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string Bytes4(std::uint32_t value) { return fixtures::LittleEndianText(value, 4); }
std::string Bytes8(std::uint64_t value) { return fixtures::LittleEndianText(value, 8); }

IdxSpec Idx(bool compact, bool unique, bool descending, std::uint16_t keyLength, std::string key,
            std::string condition, bool compound = false) {
  IdxSpec spec;
  spec.compact = compact;
  spec.unique = unique;
  spec.descending = descending;
  spec.keyLength = keyLength;
  spec.keyExpression = std::move(key);
  spec.forExpression = std::move(condition);
  spec.compound = compound;
  return spec;
}

// A table as Perl's XBase and python's dbf write it: field offsets in the data addresses, which the plain
// test refuses.
DbfBuilder OffsetTable() {
  return DbfBuilder().Version(0x83).FieldOffsets().Field("NAME", 'C', 6).Field("NOTES", 'M', 10).Record(
      {"JONES", "         1"});
}

TEST(WideReading, ATableThePlainTestRefusesIsListedWithItsVersion) {
  std::vector<std::uint8_t> table = OffsetTable().Build();
  EXPECT_EQ(Output("T.DBF", table, {"/id", "t"}).find("DBF"), std::string::npos);
  EXPECT_NE(Output("T.DBF", table, {"/x", "/id", "t"}).find("\r\nT.DBF            DBF (dBASE III+ memo)\r\n"),
            std::string::npos);
  // -x and --x are the same option.
  EXPECT_EQ(Output("T.DBF", table, {"-x", "/id", "t"}), Output("T.DBF", table, {"--x", "/id", "t"}));
  EXPECT_EQ(Output("T.DBF", table, {"-x", "/id", "t"}), Output("T.DBF", table, {"/x", "/id", "t"}));
}

// Under /x every table's label names its version, a table the plain test knows too; without it, "DBF file".
TEST(WideReading, ATableThatPassesThePlainTestIsListedWithItsVersionToo) {
  std::vector<std::uint8_t> table = DbfBuilder().Field("NAME", 'C', 6).Record({"JONES"}).Build();
  EXPECT_NE(Output("T.DBF", table, {"/x", "/id", "t"}).find("\r\nT.DBF            DBF (dBASE III)\r\n"),
            std::string::npos);
  EXPECT_NE(Output("T.DBF", table, {"/id", "t"}).find("\r\nT.DBF            DBF file\r\n"), std::string::npos);
  std::vector<std::uint8_t> foxPro = DbfBuilder().Version(0x30).Field("NAME", 'C', 6).Record({"JONES"}).Build();
  EXPECT_NE(Output("T.DBF", foxPro, {"/x", "/id", "t"}).find("\r\nT.DBF            DBF (Visual FoxPro)\r\n"),
            std::string::npos);
  std::vector<std::uint8_t> unknown = DbfBuilder().Version(0x07).Field("NAME", 'C', 6).Record({"JONES"}).Build();
  EXPECT_NE(Output("T.DBF", unknown, {"/x", "/id", "t"}).find("\r\nT.DBF            DBF (unknown version 0x07)\r\n"),
            std::string::npos);
  EXPECT_NE(Output("T.DBF", unknown, {"/x", "t"}).find("\r\nNote: the version byte 0x07 is not one a known writer uses."),
            std::string::npos);
  // Nothing in its report changes: its header agrees with itself and the file.
  EXPECT_EQ(Output("T.DBF", table, {"/x", "/d", "t"}), Output("T.DBF", table, {"/d", "t"}));
}

TEST(WideReading, FilesThatAreNoTableStayUnrecognised) {
  // Text with CR LF line ends, beginning with letters that are version bytes (C is 0x43, 0 is 0x30): its
  // "descriptors" hold no NUL-ended names.
  std::string text;
  for (int line = 0; line < 40; ++line) text += "Customer list, line " + std::to_string(line) + " of forty\r\n";
  const std::vector<std::uint8_t> files[] = {
      testing::AsBytes(text), testing::AsBytes("0" + text), std::vector<std::uint8_t>(2048, 0),
      // A dBASE III memo file: its first block number, then zeros.
      [] { std::vector<std::uint8_t> memo(1024, 0); memo[0] = 3; return memo; }(),
  };
  for (const std::vector<std::uint8_t>& file : files) {
    std::string listing = Output("F.DAT", file, {"/x", "/id", "f.dat"});
    EXPECT_EQ(listing.find("F.DAT  "), std::string::npos) << listing;
  }
  // A CDX's header is no IDX: it is the compound kind's.
  std::string listing = Output("F.DAT", BuildIdx(Idx(true, false, false, 10, "NAME", "", true)), {"/x", "/id", "f.dat"});
  EXPECT_NE(listing.find("F.DAT            CDX (FoxPro compound index)"), std::string::npos) << listing;
}

TEST(WideReading, Dbase7DescriptorsWithLongNames) {
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Version(0x04)
                                        .Dbase7Descriptors()
                                        .Field("CUSTOMER_NAME_AS_WRITTEN_IN_FULL", 'C', 8)  // 31 kept
                                        .Field("N", 'I', 4)
                                        .Record({"SMITH", fixtures::BigEndianText(0x80000007u, 4)})  // 7: the sign bit inverted
                                        .Record({"JONES", fixtures::BigEndianText(0x7FFFFFFEu, 4)}, true)  // -2
                                        .Build();
  EXPECT_NE(Output("T.DBF", table, {"/x", "/id", "t"}).find("DBF (dBASE 7)"), std::string::npos);
  EXPECT_BYTES(
      "\r\nDBF file name     : T.DBF"
      "\r\nLast Update       : 03/15/90"
      "\r\nNumber of Records : 2"
      "\r\n"
      "\r\nField #   Name         Type       Width  Dec"
      "\r\n--------------------------------------------"
      "\r\n   1      CUSTOMER_NAME_AS_WRITTEN_IN_FUL  Character      8    "
      "\r\n   2      N            Integer        4    "
      "\r\n--------------------------------------------"
      "\r\n   Total:                            12\r\n"
      "\r\n\r\n",
      Output("T.DBF", table, {"/x", "t"}));
  // The big-endian integers with their sign bit inverted, as the dump shows them; the name widens the
  // first column.
  EXPECT_BYTES(
      std::string("\r\n\r\n\r\n\r\nDBF records for: T.DBF") +
      "\r\n" + Pad("CUSTOMER_NAME_AS_WRITTEN_IN_FUL", 34) + Pad("N", 14) +
      "\r\n" + std::string(45, '-') +
      "\r\n" + Pad(" SMITH", 34) + Pad("7", 14) +
      "\r\n" + Pad("*JONES", 34) + Pad("-2", 14) +
      "\r\n\r\n\r\n",
      Output("T.DBF", table, {"/x", "/do", "t"}));
}

TEST(WideReading, EveryLaterTypeHasItsWord) {
  struct Case { char type; std::uint8_t version; const char* word; };
  const Case cases[] = {
      {'F', 0x03, "Float    "},   {'I', 0x30, "Integer  "}, {'B', 0x30, "Double   "}, {'B', 0x8B, "Binary   "},
      {'Y', 0x30, "Currency "},   {'T', 0x30, "DateTime "}, {'@', 0x04, "Timestamp"}, {'+', 0x04, "Autoinc  "},
      {'O', 0x04, "Double   "},   {'G', 0x30, "General  "}, {'P', 0xF5, "Picture  "}, {'V', 0x32, "Varchar  "},
      {'Q', 0x32, "Varbinary"},   {'W', 0x30, "Blob     "}, {'Z', 0x30, "Unknown  "},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> table =
        DbfBuilder().Version(c.version).FieldOffsets().Field("X", c.type, 8, 2).Backlink().Build();
    std::string report = Output("T.DBF", table, {"/x", "t"});
    std::string decimals = c.type == 'F' ? " 2" : "  ";
    EXPECT_NE(report.find(std::string("   1      X            ") + c.word + "      8  " + decimals + "\r\n"),
              std::string::npos)
        << c.type << report;
    // Without /x the plain walk reads the same descriptor with the plain words (and the file is asked about).
    std::string plain = Output("T.DBF", table, {"t"}, {'n', 'd'});
    EXPECT_NE(plain.find("Unknown  "), std::string::npos) << c.type;
  }
}

TEST(WideReading, NotesOnAHeaderThatDisagreesWithTheFile) {
  DbfBuilder base = DbfBuilder().Field("NAME", 'C', 10).Record({"ONE"}).Record({"TWO"});
  struct Case { DbfBuilder table; std::vector<std::string> notes; };
  std::size_t whole = base.Build().size();
  const Case cases[] = {
      {base, {}},
      {DbfBuilder(base).RecordCount(255), {"Note: the header counts 255 records, the file holds 2."}},
      {DbfBuilder(base).TruncatedTo(whole - 5), {"Note: the header counts 2 records, the file holds 1."}},
      {DbfBuilder(base).StoredHeaderLength(5000), {"Note: the header length is 5000, the file holds 87 bytes.",
                                                   "Note: the header length is 5000, the field descriptors end at 65."}},
      {DbfBuilder(base).HeaderLength(70),
       {"Note: the header length is 70, the field descriptors end at 65."}},
      {DbfBuilder(base).RecordLength(20),
       {"Note: the header counts 2 records, the file holds 1.",
        "Note: the record length is 20, the fields take 11 with the deletion flag."}},
      {DbfBuilder(base).Updated(90, 2, 30), {"Note: the last update is no date."}},
      {DbfBuilder(base).Updated(100, 2, 29), {}},  // 2000 was a leap year
      {DbfBuilder(base).Updated(0, 2, 29), {"Note: the last update is no date."}},  // 1900 was not
  };
  for (const Case& c : cases) {
    std::string report = Output("T.DBF", c.table.Build(), {"/x", "t"}, {'n', 'd'});
    std::size_t total = report.find("   Total:");
    ASSERT_NE(total, std::string::npos) << report;
    std::string expected = report.substr(total, report.find("\r\n", total) + 2 - total);
    for (const std::string& note : c.notes) expected += "\r\n" + note;
    expected += "\r\n\r\n";  // the report's last line end, then the argument's
    EXPECT_BYTES(expected, report.substr(total));
    // The plain report has no notes.
    EXPECT_EQ(Output("T.DBF", c.table.Build(), {"t"}, {'n', 'd'}).find("Note:"), std::string::npos);
  }
}

TEST(WideReading, DescriptorsWithoutAnEndMarkAreNoted) {
  std::vector<std::uint8_t> table = DbfBuilder().Field("NAME", 'C', 10).Record({"ONE"}).TerminatorByte('X').Build();
  std::string report = Output("T.DBF", table, {"/x", "t"}, {'n', 'd'});
  EXPECT_NE(report.find("\r\nNote: the field descriptors have no end mark.\r\n"), std::string::npos) << report;
}

// Two writers' slips that shift every value: descriptors ended by another byte at the header length (the
// walk would go on into the records), and records that begin one byte after the header length (0D 0A after
// the descriptors, only the first counted). The wider reading and the exports read them right, with a note.
TEST(WideReading, DescriptorsEndedAtTheHeaderLengthAndRecordsOneByteLater) {
  auto base = [] {
    return DbfBuilder().Field("NAME", 'C', 10).Field("AGE", 'N', 3).Record({"JONES", " 42"}).Record({"SMITH", "  7"})
        .Record({"BROWN", "100"});
  };
  std::size_t headerLength = 32 + 2 * 32 + 1;
  struct Case { const char* label; std::vector<std::uint8_t> table; std::vector<std::string> notes; };
  const Case cases[] = {
      {"ended by 0x0A", base().TerminatorByte(0x0A).EndOfFileMarker().Build(),
       {"Note: the field descriptors have no end mark.",
        "Note: the descriptors are read up to the header length, as the fields before it take the record length."}},
      {"records one byte later", base().HeaderLength(98).StoredHeaderLength(97).WithByte(97, 0x0A).Build(),
       {"Note: the records begin one byte after the header length, at 98, as only that fits the file's size."}},
      {"records one byte later, end mark after them",
       base().HeaderLength(98).StoredHeaderLength(97).WithByte(97, 0x0A).EndOfFileMarker().Build(),
       {"Note: the records begin one byte after the header length, at 98, as only that fits the file's size."}},
      {"an end mark alone is no shift", base().EndOfFileMarker().Build(), {}},
  };
  ASSERT_EQ(headerLength, 97u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string report = Output("T.DBF", c.table, {"/x", "/d", "t"});
    std::string notes;
    for (const std::string& note : c.notes) notes += "\r\n" + note;
    EXPECT_NE(report.find("\r\n   Total:                            13\r\n" + notes + "\r\n\r\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\n JONES         42   \r\n SMITH          7   \r\n BROWN        100   \r\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(Output("T.DBF", c.table, {"/csv", "t"}), "NAME,AGE\r\nJONES,42\r\nSMITH,7\r\nBROWN,100\r\n");
  }
  // Without /x the dump reads from the header length, as it always has.
  EXPECT_NE(Output("T.DBF", cases[1].table, {"/do", "t"}).find("\n JONES         4   \r\n"), std::string::npos);
}

// A Visual FoxPro table of every binary type, and its first field binary too, so the deletion flag stands in
// front of a value.
std::vector<std::uint8_t> BinaryTable() {
  const double tenth = 0.1;
  std::uint64_t tenthBits = 0;
  static_assert(sizeof tenth == sizeof tenthBits);
  std::memcpy(&tenthBits, &tenth, sizeof tenth);
  return DbfBuilder()
      .Version(0x30)
      .FieldOffsets()
      .Backlink()
      .Field("ID", 'I', 4)
      .Field("PRICE", 'Y', 8)
      .Field("WHEN", 'T', 8)
      .Field("RATIO", 'B', 8)
      .Field("MEMO", 'M', 4)
      .Record({Bytes4(42), Bytes8(18151200), Bytes4(2451944) + Bytes4((4 * 3600 + 5 * 60 + 6) * 1000),
               Bytes8(tenthBits), Bytes4(7)})
      .Record({Bytes4(0xFFFFFFF9u), Bytes8(static_cast<std::uint64_t>(-5000)), std::string(8, '\0'),
               std::string(8, ' '), std::string(4, '\0')},
              true)
      .Build();
}

TEST(WideReading, BinaryValuesAreShownAsText) {
  std::vector<std::uint8_t> table = BinaryTable();
  EXPECT_BYTES(
      std::string("\r\n\r\n\r\n\r\nDBF records for: T.DBF") +
      // Columns: the flag and 11 for the integer, 21 for the currency, 14, 24 and 10, each with 3 blanks.
      "\r\n" + Pad("ID", 15) + Pad("PRICE", 24) + Pad("WHEN", 17) + Pad("RATIO", 27) + Pad("MEMO", 13) +
      "\r\n" + std::string(15 + 24 + 17 + 27 + 13 - 3, '-') +
      "\r\n" + Pad(" 42", 15) + Pad("1815.1200", 24) + Pad("20010203040506", 17) + Pad("0.1", 27) + Pad("7", 13) +
      "\r\n" + Pad("*-7", 15) + Pad("-0.5000", 24) + Pad("", 17) + Pad("", 27) + Pad("", 13) +
      "\r\n\r\n\r\n",
      Output("T.DBF", table, {"/x", "/do", "t"}));
  EXPECT_BYTES(
      "\r\n\r\n\r\n\r\nDBF records for: T.DBF"
      "\r\n 42;1815.1200;20010203040506;0.1;7;"
      "\r\n*-7;-0.5000;;;;"
      "\r\n\r\n\r\n",
      Output("T.DBF", table, {"/x", "/do", "/dlm;", "t"}));
  // SDF stays the stored bytes.
  std::string sdf = Output("T.DBF", table, {"/x", "/do", "/sdf", "t"});
  EXPECT_EQ(sdf, Output("T.DBF", table, {"/do", "/sdf", "t"}, {'n', 'd'}));
}

// A null value is blanks: Visual FoxPro's _NullFlags, the last field, marks QTY (bit 0) of the first record.
// The flags themselves are shown as stored, as every field that is no binary value.
TEST(WideReading, NullValuesAreBlanks) {
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Version(0x30)
                                        .FieldOffsets()
                                        .Backlink()
                                        .Field("ID", 'I', 4)
                                        .Field("QTY", 'I', 4)
                                        .Field("_NullFlags", '0', 1)
                                        .FieldFlags(1, 0x02)
                                        .FieldFlags(2, 0x05)
                                        .Record({Bytes4(1), Bytes4(5), "\x01"})
                                        .Record({Bytes4(2), Bytes4(6), std::string(1, '\0')})
                                        .Build();
  EXPECT_BYTES(
      std::string("\r\n\r\n\r\n\r\nDBF records for: T.DBF") + "\r\n 1;;\x01;\r\n 2;6;;\r\n\r\n\r\n",
      Output("T.DBF", table, {"/x", "/do", "/dlm;", "t"}));
}

TEST(WideReading, FoxProIdxHeaders) {
  struct Case { IdxSpec spec; const char* lines; };
  const Case cases[] = {
      {Idx(false, false, false, 10, "UPPER(NAME)", ""),
       "Key Size :  10\r\nKey      :  UPPER(NAME)\r\nUnique   :  Off\r\nOrder    :  Ascending\r\nCompact  :  No"},
      {Idx(true, true, true, 8, "DTOS(DUE)", "!DELETED()"),
       "Key Size :  8\r\nKey      :  DTOS(DUE)\r\nUnique   :  On\r\nFOR      :  !DELETED()\r\n"
       "Order    :  Descending\r\nCompact  :  Yes"},
      {Idx(false, false, false, 4, "ID", "ID > 0"),
       "Key Size :  4\r\nKey      :  ID\r\nUnique   :  Off\r\nFOR      :  ID > 0\r\nOrder    :  Ascending\r\n"
       "Compact  :  No"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> index = BuildIdx(c.spec);
    EXPECT_BYTES(std::string("\r\n\r\nIDX name :  T.IDX\r\n") + c.lines + "\r\n\r\n",
                 Output("T.IDX", index, {"/x", "t.idx"}));
    EXPECT_NE(Output("T.IDX", index, {"/x", "/id", "t.idx"}).find("\r\nT.IDX            IDX (FoxPro index)\r\n"),
              std::string::npos);
    // Without /x the file is not recognised, and the answer "I" gives no report; with /x it gives the
    // report, under an empty type name as every kind the user names.
    EXPECT_EQ(Output("T.IDX", index, {"/a", "t.idx"}), "\r\n");
    EXPECT_EQ(Output("T.IDX", index, {"t.idx"}, {'n', 'i'}), "\r\n");
    std::vector<std::uint8_t> damaged = index;
    damaged[15 + 0] = 0;
    damaged[16] = 0;
    damaged[512] = 0;  // no key expression in either form: no longer an IDX
    std::string answered = Output("T.IDX", damaged, {"/x", "t.idx"}, {'n', 'i'});
    EXPECT_NE(answered.find("\r\n name :  T.IDX\r\nKey Size :  "), std::string::npos) << answered;
  }
}

TEST(WideReading, NdxAsXbase64WritesIt) {
  fixtures::NdxSpec spec;
  std::vector<std::uint8_t> index = fixtures::BuildNdx(spec);
  index.resize(1024, 0);
  index[8] = 1;  // xbase64 keeps a non-zero byte here
  EXPECT_EQ(Output("T.NDX", index, {"/id", "t.ndx"}).find("NDX"), std::string::npos);
  EXPECT_NE(Output("T.NDX", index, {"/x", "/id", "t.ndx"}).find("\r\nT.NDX            NDX (dBase III index)\r\n"),
            std::string::npos);
  // The root must be one of the blocks the header counts: a root equal to the count lies past them.
  std::vector<std::uint8_t> pastTheEnd = index;
  std::copy(index.begin() + 4, index.begin() + 8, pastTheEnd.begin());
  ASSERT_NE(pastTheEnd, index);
  EXPECT_EQ(Output("T.NDX", pastTheEnd, {"/x", "/id", "t.ndx"}).find("NDX ("), std::string::npos);
}

}  // namespace
}  // namespace vorn
