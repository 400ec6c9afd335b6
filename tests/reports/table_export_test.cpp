// The exports: CSV and JSON Lines of a table's records, with every value by its type, memo texts from the
// memo file, and nothing but data on standard output.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"
#include "support/golden.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using testing::FakePlatform;
using testing::FakeRunResult;
using testing::RunFake;

struct Export {
  std::string output;
  std::string error;
};

Export Exported(std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files, std::vector<std::string> arguments,
           bool console = false) {
  FakePlatform platform;
  for (auto& [name, bytes] : files) platform.AddFile(name, bytes);
  platform.characterDevice = console;
  platform.terminalSize = {10, 40};
  FakeRunResult result = RunFake(platform, arguments);
  EXPECT_EQ(platform.openHandles, 0);
  EXPECT_EQ(result.screen.find("WARNING"), std::string::npos);  // an export never asks
  return {result.output, platform.standardError};
}

// One field of every text-stored type, the table written in code page 1252 (language driver 0x03).
std::vector<std::uint8_t> People() {
  return DbfBuilder()
      .LanguageDriver(0x03)
      .Field("NAME", 'C', 12)
      .Field("QTY", 'N', 7, 2)
      .Field("BORN", 'D', 8)
      .Field("OK", 'L', 1)
      .Record({"Jones", "1815.12", "19900315", "T"})
      .Record({"O'Brien, a", "-7.00", "        ", "f"})
      .Record({"Deleted", "1.00", "19900101", "Y"}, true)
      .Record({" say \"hi\"", "**********", "00000000", "?"})
      .Record({"Zo\xEB", ".5", "19991399", "n"})
      .Record({"a\r\nb", "", "20000229", " "})
      .Build();
}

TEST(TableExport, CsvAsRfc4180) {
  EXPECT_BYTES(
      "NAME,QTY,BORN,OK\r\n"
      "Jones,1815.12,1990-03-15,T\r\n"
      "\"O'Brien, a\",-7.00,,F\r\n"
      "\" say \"\"hi\"\"\",*******,,\r\n"
      "Zo\xC3\xAB,.5,19991399,F\r\n"
      "\"a\r\nb\",,2000-02-29,\r\n",
      Exported({{"T.DBF", People()}}, {"/csv", "t"}).output);
  // Another separator; a field holding it is quoted, one holding a comma is not.
  EXPECT_BYTES(
      "NAME;QTY;BORN;OK\r\n"
      "Jones;1815.12;1990-03-15;T\r\n"
      "O'Brien, a;-7.00;;F\r\n"
      "\" say \"\"hi\"\"\";*******;;\r\n"
      "Zo\xC3\xAB;.5;19991399;F\r\n"
      "\"a\r\nb\";;2000-02-29;\r\n",
      Exported({{"T.DBF", People()}}, {"/csv;", "t"}).output);
}

TEST(TableExport, JsonLines) {
  EXPECT_BYTES(
      "{\"NAME\":\"Jones\",\"QTY\":1815.12,\"BORN\":\"1990-03-15\",\"OK\":true}\n"
      "{\"NAME\":\"O'Brien, a\",\"QTY\":-7.00,\"BORN\":null,\"OK\":false}\n"
      "{\"NAME\":\" say \\\"hi\\\"\",\"QTY\":null,\"BORN\":null,\"OK\":null}\n"
      "{\"NAME\":\"Zo\xC3\xAB\",\"QTY\":0.5,\"BORN\":\"19991399\",\"OK\":false}\n"
      "{\"NAME\":\"a\\r\\nb\",\"QTY\":null,\"BORN\":\"2000-02-29\",\"OK\":null}\n",
      Exported({{"T.DBF", People()}}, {"/json", "t"}).output);
}

// Texts become UTF-8 whatever their code page: a UTF-8 table's invalid bytes become U+FFFD, controls are
// escaped in JSON, and on a terminal every control is shown as "?".
// Every control byte inside a text is escaped, NUL too: the field copy that skips plain texts must see it
// as the byte-by-byte rule does.
TEST(TableExport, EveryControlByteInAJsonStringIsEscaped) {
  std::string stored = "A";
  for (int c = 0; c < 0x20; ++c) stored += static_cast<char>(c);
  stored += "\x7F" "B";
  std::vector<std::uint8_t> table =
      DbfBuilder().Field("T", 'C', 40).Record({stored}).Build();
  std::vector<std::uint8_t> shortText = DbfBuilder().Field("T", 'C', 8).Record({std::string("A\0B", 3)})
                                            .Record({"a\\b\"c"}).Build();
  EXPECT_EQ(Exported({{"T.DBF", shortText}}, {"/json", "t"}).output,
            "{\"T\":\"A\\u0000B\"}\n{\"T\":\"a\\\\b\\\"c\"}\n");
  std::string json = Exported({{"T.DBF", table}}, {"/json", "t"}).output;
  EXPECT_BYTES("{\"T\":\"A\\u0000\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006\\u0007\\b\\t\\n\\u000b\\f\\r"
               "\\u000e\\u000f\\u0010\\u0011\\u0012\\u0013\\u0014\\u0015\\u0016\\u0017\\u0018\\u0019\\u001a"
               "\\u001b\\u001c\\u001d\\u001e\\u001f\\u007fB\"}\n",
               json);
}

TEST(TableExport, TextsAsValidUtf8) {
  std::vector<std::uint8_t> table =
      DbfBuilder().Field("T", 'C', 12).Record({"caf\xC3\xA9 \xFF!"}).Record({"a\x01" "b\tc"}).Build();
  EXPECT_BYTES("{\"T\":\"caf\xC3\xA9 \xEF\xBF\xBD!\"}\n{\"T\":\"a\\u0001b\\tc\"}\n",
               Exported({{"T.DBF", table}}, {"/json", "/cp:utf8", "t"}).output);
  EXPECT_BYTES("T\r\ncaf\xC3\xA9 \xEF\xBF\xBD!\r\na\x01" "b\tc\r\n",
               Exported({{"T.DBF", table}}, {"/csv", "/cp:utf8", "t"}).output);
  EXPECT_BYTES("T\r\ncaf\xC3\xA9 \xEF\xBF\xBD!\r\na?b?c\r\n",
               Exported({{"T.DBF", table}}, {"/csv", "/cp:utf8", "t"}, true).output);
  // Code page 437 (no language driver byte): its letters, by the platform's converter.
  std::vector<std::uint8_t> dos = DbfBuilder().Field("T", 'C', 4).Record({"\x81" "ber"}).Build();
  EXPECT_BYTES("T\r\n\xC3\xBC" "ber\r\n", Exported({{"T.DBF", dos}}, {"/csv", "t"}).output);
}

// A .cpg file is followed when the system converts what it names (65001 is UTF-8); otherwise the language
// driver decides, and the exports and the wider structure report say so.
TEST(TableExport, ACpgFileTheSystemCannotFollowIsToldAndPassedOver) {
  std::vector<std::uint8_t> table = DbfBuilder().LanguageDriver(0x03).Field("T", 'C', 6).Record({"caf\xC3\xA9"}).Build();
  auto cpg = [](std::string line) { return std::vector<std::uint8_t>(line.begin(), line.end()); };
  Export utf8 = Exported({{"T.DBF", table}, {"T.CPG", cpg("65001")}}, {"/csv", "t"});
  EXPECT_BYTES("T\r\ncaf\xC3\xA9\r\n", utf8.output);
  EXPECT_EQ(utf8.error, "");
  for (std::string line : {std::string("CP99999"), std::string(80, '7')}) {
    Export unknown = Exported({{"T.DBF", table}, {"t.cpg", cpg(line)}}, {"/csv", "t"});
    EXPECT_BYTES("T\r\ncaf\xC3\x83\xC2\xA9\r\n", unknown.output);  // read as CP1252, the driver's
    EXPECT_EQ(unknown.error, "vorn: T.DBF: t.cpg names the code page CP" + (line[0] == 'C' ? "99999" : line) +
                                 ", which this system cannot convert; the texts are read as CP1252\n");
  }
  FakePlatform platform;
  platform.AddFile("T.DBF", table);
  platform.AddFile("T.CPG", cpg("CP99999"));
  FakeRunResult structure = RunFake(platform, {"/x", "/d", "t"});
  EXPECT_NE(structure.output.find("\r\nNote: T.CPG names the code page CP99999, which this system cannot convert; "
                                  "the texts are read as CP1252.\r\n"),
            std::string::npos)
      << structure.output;
  FakePlatform plain;
  plain.AddFile("T.DBF", table);
  plain.AddFile("T.CPG", cpg("CP99999"));
  EXPECT_EQ(RunFake(plain, {"/d", "t"}).output.find("Note:"), std::string::npos);
}

// A header that counts more records than the file holds is told; the end-of-file mark after the last whole
// record is no record, while a record cut short is written with what the file holds of it.
TEST(TableExport, AHeaderCountingMoreRecordsThanTheFileHoldsIsTold) {
  auto table = [] { return DbfBuilder().Field("N", 'C', 4).Record({"ONE"}).Record({"TWO"}).RecordCount(5); };
  struct Case { std::vector<std::uint8_t> bytes; const char* csv; const char* error; };
  const Case cases[] = {
      {table().EndOfFileMarker().Build(), "N\r\nONE\r\nTWO\r\n",
       "vorn: T.DBF: the header counts 5 records, the file holds 2\n"},
      {table().Build(), "N\r\nONE\r\nTWO\r\n", "vorn: T.DBF: the header counts 5 records, the file holds 2\n"},
      {table().Record({"THR"}).TruncatedTo(32 + 32 + 1 + 10 + 3).Build(), "N\r\nONE\r\nTWO\r\nTH\r\n",
       "vorn: T.DBF: the header counts 5 records, the file holds 2 and part of one more\n"},
      {table().RecordCount(2).EndOfFileMarker().Build(), "N\r\nONE\r\nTWO\r\n", ""},
  };
  for (const Case& c : cases) {
    Export csv = Exported({{"T.DBF", c.bytes}}, {"/csv", "t"});
    EXPECT_BYTES(c.csv, csv.output);
    EXPECT_EQ(csv.error, c.error);
  }
}

TEST(TableExport, ARepeatedFieldNameGetsANumberInEveryFormat) {
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Field("A", 'C', 1).Field("B", 'C', 1).Field("A", 'C', 1)
                                        .Field("A_2", 'C', 1).Field("A", 'C', 1)
                                        .Record({"1", "2", "3", "4", "5"})
                                        .Build();
  EXPECT_EQ(Exported({{"T.DBF", table}}, {"/csv", "t"}).output, "A,B,A_3,A_2,A_4\r\n1,2,3,4,5\r\n");
  EXPECT_EQ(Exported({{"T.DBF", table}}, {"/json", "t"}).output,
            "{\"A\":\"1\",\"B\":\"2\",\"A_3\":\"3\",\"A_2\":\"4\",\"A_4\":\"5\"}\n");

  // Names that differ only in bytes their code page does not define are written alike (each such byte
  // U+FFFD): the second is renamed as well.
  std::vector<std::uint8_t> undefined = DbfBuilder()
                                            .Field("A\x80", 'C', 1).Field("A\x81", 'C', 1)
                                            .Record({"1", "2"})
                                            .Build();
  EXPECT_EQ(Exported({{"T.DBF", undefined}}, {"/json", "/cp:utf8", "t"}).output,
            "{\"A\xEF\xBF\xBD\":\"1\",\"A\xEF\xBF\xBD_2\":\"2\"}\n");
  EXPECT_EQ(Exported({{"T.DBF", undefined}}, {"/csv", "/cp:utf8", "t"}).output,
            "A\xEF\xBF\xBD,A\xEF\xBF\xBD_2\r\n1,2\r\n");
}

TEST(TableExport, DeletedRecordsWithDel) {
  std::vector<std::uint8_t> table =
      DbfBuilder().Field("N", 'C', 3).Record({"ONE"}).Record({"TWO"}, true).Build();
  EXPECT_BYTES("_deleted,N\r\n,ONE\r\n*,TWO\r\n", Exported({{"T.DBF", table}}, {"/del", "/csv", "t"}).output);
  EXPECT_BYTES("{\"_deleted\":false,\"N\":\"ONE\"}\n{\"_deleted\":true,\"N\":\"TWO\"}\n",
               Exported({{"T.DBF", table}}, {"/json", "/del", "t"}).output);
  EXPECT_BYTES("N\r\nONE\r\n", Exported({{"T.DBF", table}}, {"/csv", "t"}).output);
}

TEST(TableExport, StoredNumbersInJsonForm) {
  struct Case { const char* stored; const char* json; };
  const Case cases[] = {
      {"42", "42"},       {"-0.50", "-0.50"}, {".5", "0.5"},    {"-.5", "-0.5"},  {"5.", "5"},
      {"+3", "3"},        {"007", "7"},       {"0", "0"},       {"1e5", "1e5"},   {"1.5E-3", "1.5e-3"},
      {"", "null"},       {".", "null"},      {"*****", "null"}, {"1,5", "null"}, {"1e", "null"},
      {"12345678901234567890", "12345678901234567890"},  // never through a binary number
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> table = DbfBuilder().Field("X", 'N', 20).Record({c.stored}).Build();
    EXPECT_EQ(Exported({{"T.DBF", table}}, {"/json", "t"}).output, std::string("{\"X\":") + c.json + "}\n") << c.stored;
  }
}

TEST(TableExport, BinaryValuesAndNulls) {
  auto le = fixtures::LittleEndianText;
  // Visual FoxPro: QTY may be null (bit 0 of _NullFlags), then the varchar NICK (bit 1: null, bit 2: its
  // length is in its last byte).
  DbfBuilder builder = DbfBuilder()
                           .Version(0x32)
                           .FieldOffsets()
                           .Backlink()
                           .Field("ID", 'I', 4)
                           .Field("QTY", 'I', 4)
                           .Field("PAID", 'Y', 8)
                           .Field("AT", 'T', 8)
                           .Field("NICK", 'V', 6)
                           .Field("_NullFlags", '0', 1)
                           .FieldFlags(1, 0x02)
                           .FieldFlags(4, 0x02)
                           .FieldFlags(5, 0x05);
  builder.Record({le(1, 4), le(5, 4), le(18151200, 8), le(2451545, 4) + le(3723000, 4), "jo\0\0\0\x02", "\x04"});
  builder.Record({le(2, 4), le(0, 4), le(0, 8), std::string(8, '\0'), "abcdef", "\x03"});
  std::vector<std::uint8_t> table = builder.Build();
  EXPECT_BYTES(
      "ID,QTY,PAID,AT,NICK\r\n"
      "1,5,1815.1200,2000-01-01T01:02:03,jo\r\n"
      "2,,0.0000,,\r\n",
      Exported({{"T.DBF", table}}, {"/csv", "t"}).output);
  EXPECT_BYTES(
      "{\"ID\":1,\"QTY\":5,\"PAID\":1815.1200,\"AT\":\"2000-01-01T01:02:03\",\"NICK\":\"jo\"}\n"
      "{\"ID\":2,\"QTY\":null,\"PAID\":0.0000,\"AT\":null,\"NICK\":null}\n",
      Exported({{"T.DBF", table}}, {"/json", "t"}).output);
}

// 130 nullable varchars take 260 bits of _NullFlags: the last field's null bit lies in its 33rd byte.
TEST(TableExport, EveryByteOfAWideNullFlagsFieldCounts) {
  DbfBuilder builder = DbfBuilder().Version(0x30).FieldOffsets().Backlink();
  std::vector<std::string> values;
  std::string expected = "{";
  for (int i = 0; i < 130; ++i) {
    std::string name = "V" + std::to_string(i);
    builder.Field(name, 'V', 3).FieldFlags(static_cast<std::size_t>(i), 0x02);
    values.push_back("ab ");
    expected += (i == 0 ? "\"" : ",\"") + name + (i == 129 ? "\":null" : "\":\"ab\"");
  }
  builder.Field("_NullFlags", '0', 33);
  values.push_back(std::string(32, '\0') + "\x04");  // bit 258: the null bit of V129
  builder.Record(values);
  EXPECT_BYTES(expected + "}\n", Exported({{"T.DBF", builder.Build()}}, {"/json", "t"}).output);
}

// A null in a field wider than one room of the output takes only the room its "null" needs.
TEST(TableExport, ANullInAFieldWiderThanTheOutputsRoom) {
  DbfBuilder builder = DbfBuilder().Version(0x30).FieldOffsets().Backlink();
  builder.Field("WIDE", 'C', 12000).FieldFlags(0, 0x02).Field("_NullFlags", '0', 1);
  builder.Record({"", "\x01"}).Record({"text", "\x00"}).Record({"", "\x01"});
  EXPECT_BYTES("{\"WIDE\":null}\n{\"WIDE\":\"text\"}\n{\"WIDE\":null}\n",
               Exported({{"T.DBF", builder.Build()}}, {"/json", "t"}).output);
  EXPECT_BYTES("WIDE\r\n\r\ntext\r\n\r\n", Exported({{"T.DBF", builder.Build()}}, {"/csv", "t"}).output);
}

// A dBASE III table whose NOTES refer to memos by block number.
std::vector<std::uint8_t> MemoTable(std::vector<std::string> references) {
  DbfBuilder builder = DbfBuilder().Version(0x83).Field("ID", 'N', 2).Field("NOTES", 'M', 10);
  int id = 1;
  for (const std::string& reference : references) builder.Record({std::to_string(id++), reference});
  return builder.Build();
}

TEST(TableExport, MemoTextsFromTheMemoFile) {
  std::string longMemo(70000, 'x');
  longMemo += ", the end";
  std::vector<std::uint8_t> memos = fixtures::BuildDbtMemos({"first memo", "line one\r\nline \"two\"", longMemo});
  std::vector<std::uint8_t> table = MemoTable({"1", "2", "", "3"});
  Export csv = Exported({{"T.DBF", table}, {"t.dbt", memos}}, {"/csv", "t"});
  EXPECT_BYTES("ID,NOTES\r\n1,first memo\r\n2,\"line one\r\nline \"\"two\"\"\"\r\n3,\r\n4,\"" + longMemo + "\"\r\n",
               csv.output);
  EXPECT_EQ(csv.error, "");
  Export json = Exported({{"T.DBF", table}, {"T.DBT", memos}}, {"/json", "t"});
  EXPECT_BYTES("{\"ID\":1,\"NOTES\":\"first memo\"}\n{\"ID\":2,\"NOTES\":\"line one\\r\\nline \\\"two\\\"\"}\n"
               "{\"ID\":3,\"NOTES\":null}\n{\"ID\":4,\"NOTES\":\"" + longMemo + "\"}\n",
               json.output);
}

// Shift-JIS (language driver 0x13): a memo of many pieces whose ends cut characters in two, and texts in
// which only the bytes that do not convert are replaced (a lead byte whose trail byte is none; which single
// bytes a system leaves undefined differs, 0x80 is U+0080 on Windows).
TEST(TableExport, DoubleByteTextsConvertInAStreamAndReplaceOnlyWhatFails) {
  std::string stored, utf8;
  for (int i = 0; i < 12000; ++i) stored += "\x93\xFA\x96\x7B\x8C\xEA", utf8 += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
  std::vector<std::uint8_t> memos = fixtures::BuildDbtMemos({stored});
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Version(0x83)
                                        .LanguageDriver(0x13)
                                        .Field("T", 'C', 8)
                                        .Field("NOTES", 'M', 10)
                                        .Record({"A\x81" "0B\x93\xFA", "1"})
                                        .Record({"\x81 \x93\xFA\x81", ""})
                                        .Build();
  EXPECT_BYTES("T,NOTES\r\n"
               "A\xEF\xBF\xBD" "0B\xE6\x97\xA5," + utf8 + "\r\n"
               "\xEF\xBF\xBD \xE6\x97\xA5\xEF\xBF\xBD,\r\n",
               Exported({{"T.DBF", table}, {"T.DBT", memos}}, {"/csv", "t"}).output);
}

// A table whose name holds a wildcard finds its memo and .cpg files by their literal names only.
TEST(TableExport, FilesBesideATableAreFoundByTheirLiteralNames) {
  std::vector<std::uint8_t> memos = fixtures::BuildDbtMemos({"not mine"});
  std::vector<std::uint8_t> utf8Cpg = {'U', 'T', 'F', '8'};
  Export lone = Exported({{"A*.DBF", MemoTable({"1"})}, {"AX.DBT", memos}, {"AY.CPG", utf8Cpg}}, {"/csv", "a*"});
  EXPECT_EQ(lone.output, "ID,NOTES\r\n1,\r\n");
  EXPECT_EQ(lone.error, "vorn: A*.DBF: no memo file A*.DBT beside it\n");
  Export own = Exported({{"A?.dbf", MemoTable({"1"})}, {"AX.DBT", memos}, {"a?.Dbt", fixtures::BuildDbtMemos({"mine"})}},
                        {"/csv", "a?"});
  EXPECT_EQ(own.output, "ID,NOTES\r\n1,mine\r\n");
}

// Names on standard error are shown as a terminal may show them: controls and invalid bytes as "?".
TEST(TableExport, NamesOnStandardErrorFollowTheTerminalsRules) {
  std::string name = "B\x9B" "2J\xFF.DBF";
  Export csv = Exported({{name, MemoTable({"1"})}}, {"/csv", "b*"});
  EXPECT_EQ(csv.error, "vorn: B?2J?.DBF: no memo file B?2J?.DBT beside it\n");
}

TEST(TableExport, AMemoFileThatIsNoFileIsNamedForWhatItIs) {
  for (auto [kind, what] : {std::pair{EntryKind::Directory, "a directory"}, std::pair{EntryKind::Fifo, "a FIFO"},
                            std::pair{EntryKind::Device, "a device"}}) {
    FakePlatform platform;
    platform.AddFile("T.DBF", MemoTable({"1"}));
    platform.otherEntries["t.dbt"] = kind;
    RunFake(platform, {"/csv", "t"});
    EXPECT_EQ(platform.standardError, std::string("vorn: T.DBF: its memo file T.DBT is ") + what + "\n");
  }
}

TEST(TableExport, AMemoThatCannotBeReadIsEmptyAndToldOnce) {
  std::vector<std::uint8_t> memos = fixtures::BuildDbtMemos({"first memo"});
  struct Case { std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files; const char* error; };
  std::vector<std::uint8_t> fpt(512, 0);
  fpt[7] = 64;  // blocks of 64 bytes
  std::vector<std::uint8_t> block = {0, 0, 0, 1, 0, 0, 0x10, 0};  // a text of 4096 bytes in a file of 576
  fpt.insert(fpt.end(), block.begin(), block.end());
  fpt.resize(576, 'x');
  std::vector<std::uint8_t> foxTable =
      DbfBuilder().Version(0xF5).FieldOffsets().Field("ID", 'N', 2).Field("NOTES", 'M', 10)
          .Record({"1", "8"}).Record({"2", "9"}).Build();
  const Case cases[] = {
      {{{"T.DBF", MemoTable({"1", "7", "9"})}}, "vorn: T.DBF: no memo file T.DBT beside it\n"},
      {{{"T.DBF", MemoTable({"1", "7", "9"})}, {"T.DBT", memos}}, "vorn: T.DBF: its memo file: block 7 lies past its end\n"},
      {{{"T.DBF", foxTable}, {"T.FPT", fpt}}, "vorn: T.DBF: its memo file: the memo of block 8 runs past its end\n"},
  };
  for (const Case& c : cases) {
    Export csv = Exported(c.files, {"/csv", "t"});
    EXPECT_EQ(csv.error, c.error);
    EXPECT_NE(csv.output.find("\r\n2,\r\n"), std::string::npos) << csv.output;
  }
}

TEST(TableExport, OnlyDataOnStandardOutput) {
  std::vector<std::uint8_t> index = fixtures::BuildNtx({});
  std::vector<std::uint8_t> text(700, 'x');
  Export run = Exported({{"T.DBF", People()}, {"I.NTX", index}, {"N.TXT", text}}, {"/p", "/d", "/json", "*.*"});
  EXPECT_EQ(run.error, "vorn: I.NTX: not a table, skipped\nvorn: N.TXT: not a table, skipped\n");
  EXPECT_EQ(run.output, Exported({{"T.DBF", People()}}, {"/json", "t"}).output);
  EXPECT_EQ(Exported({}, {"/csv", "none"}).error, "vorn: NONE.DBF: no files found\n");
  EXPECT_EQ(Exported({}, {"/csv", "none"}).output, "");
  // On the console too: no cut at the terminal's width, no page prompt, but controls are shown as "?".
  std::vector<std::uint8_t> wide = DbfBuilder().Field("TEXT", 'C', 100).Record({std::string(90, 'w') + "\x1b[2J"})
                                       .Record({"2"}).Record({"3"}).Record({"4"}).Record({"5"}).Record({"6"})
                                       .Record({"7"}).Record({"8"}).Record({"9"}).Record({"10"}).Record({"11"}).Build();
  Export console = Exported({{"T.DBF", wide}}, {"/p", "/csv", "t"}, true);
  EXPECT_EQ(console.output.substr(0, 6 + 96), "TEXT\r\n" + std::string(90, 'w') + "?[2J\r\n");
  EXPECT_EQ(console.output.find("More"), std::string::npos);
  EXPECT_EQ(Exported({{"T.DBF", wide}}, {"/json", "t"}, true).output.find('\x1b'), std::string::npos);
}

// Data still held in the output buffer when a line goes to standard error is flushed then; a failure of that
// flush is the run's failure as any other.
TEST(TableExport, AWriteThatFailsWhenStandardErrorFlushesIsTold) {
  const std::vector<std::string> runs[] = {
      {"/json", "t", "nosuch"}, {"/csv", "t", "n.txt"}, {"/csv", "m"}, {"/json", "t"}};
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments[0] + " " + arguments.back());
    FakePlatform platform;
    platform.AddFile("T.DBF", People());
    platform.AddFile("N.TXT", std::vector<std::uint8_t>(700, 'x'));
    platform.AddFile("M.DBF", MemoTable({"1", "7"}));
    platform.outputRoom = 0;
    FakeRunResult result = RunFake(platform, arguments);
    EXPECT_NE(result.error.find("Error writing to redirected file"), std::string::npos) << result.error;
    EXPECT_EQ(result.exitStatus, 1);
  }
}

// An export that could not do all it was asked ends with status 2, as a script expects; the classic reports
// keep 0 whatever they met.
TEST(TableExport, TheExitStatusSaysWhetherEveryNamedFileWasExported) {
  struct Case { std::vector<std::string> arguments; int status; const char* error; };
  const Case cases[] = {
      {{"/csv", "t"}, 0, ""},
      {{"/json", "t", "nosuch"}, 2, "vorn: NOSUCH.DBF: no files found\n"},
      {{"/csv", "t", "n.txt"}, 2, "vorn: N.TXT: not a table, skipped\n"},
      {{"/csv", "l"}, 2, "vorn: L.DBF: cannot be opened\n"},
      {{"/csv"}, 2, "usage: vorn /csv[c] | /json [/del] [/x] [/cp:NAME] [--] file...\n"},
      {{"/json", "--"}, 2, "usage: vorn /csv[c] | /json [/del] [/x] [/cp:NAME] [--] file...\n"},
      {{"/d", "nosuch", "n.txt"}, 0, ""},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.AddFile("T.DBF", People());
    platform.AddFile("L.DBF", People());
    platform.unopenable.insert("L.DBF");
    platform.AddFile("N.TXT", std::vector<std::uint8_t>(700, 'x'));
    platform.keys = {'y'};
    FakeRunResult result = RunFake(platform, c.arguments);
    EXPECT_EQ(result.exitStatus, c.status) << c.arguments.back();
    EXPECT_EQ(result.error, c.error) << c.arguments.back();
  }
}

TEST(TableExport, TheLaterOfTheLayoutOptionsWins) {
  std::vector<std::uint8_t> table = DbfBuilder().Field("N", 'C', 3).Record({"ONE"}).Build();
  std::string csv = Exported({{"T.DBF", table}}, {"/csv", "t"}).output;
  std::string sdf = Exported({{"T.DBF", table}}, {"/do", "/sdf", "t"}).output;
  EXPECT_EQ(Exported({{"T.DBF", table}}, {"/do", "/sdf", "/csv", "t"}).output, csv);
  EXPECT_EQ(Exported({{"T.DBF", table}}, {"/csv", "/do", "/sdf", "t"}).output, sdf);
  EXPECT_EQ(Exported({{"T.DBF", table}}, {"/json", "/csv", "t"}).output, csv);
  EXPECT_EQ(Exported({{"T.DBF", table}}, {"/csv", "/id", "t"}).output, Exported({{"T.DBF", table}}, {"/id", "t"}).output);
  EXPECT_EQ(Exported({{"T.DBF", table}}, {"/id", "/csv", "t"}).output, csv);
  // Tables are recognised as /x recognises them: one the plain test refuses is exported too.
  std::vector<std::uint8_t> later = DbfBuilder().Version(0x83).FieldOffsets().Field("N", 'C', 3).Record({"ONE"}).Build();
  EXPECT_EQ(Exported({{"T.DBF", later}}, {"/csv", "t"}).output, csv);
  // Several tables follow one another, each with its header row.
  EXPECT_EQ(Exported({{"A.DBF", table}, {"B.DBF", table}}, {"/csv", "*.dbf"}).output, csv + csv);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// A FoxPro memo file of 64-byte blocks holding one text memo at block 8.
std::vector<std::uint8_t> FptWithOneMemo(const std::string& text) {
  std::vector<std::uint8_t> fpt(512, 0);
  fpt[3] = 10;  // the next free block
  fpt[7] = 64;  // blocks of 64 bytes
  std::vector<std::uint8_t> block = {0, 0, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(text.size())};
  block.insert(block.end(), text.begin(), text.end());
  fpt.insert(fpt.end(), block.begin(), block.end());
  fpt.resize(640, 0);
  return fpt;
}

// Visual FoxPro's own tables keep their memos in a file of their own extension: a form's in its .sct.
TEST(TableExport, FoxProFormsAndReportsReadTheirOwnMemoFiles) {
  std::vector<std::uint8_t> table = DbfBuilder().Version(0x30).FieldOffsets().Field("NAME", 'C', 6)
                                        .Field("METHODS", 'M', 4).Record({"form1", fixtures::LittleEndianText(8, 4)})
                                        .Build();
  for (auto [tableName, memoName] : {std::pair{"FORM.SCX", "FORM.SCT"}, std::pair{"rep.frx", "rep.frt"},
                                     std::pair{"APP.DBC", "APP.DCT"}}) {
    Export csv = Exported({{tableName, table}, {memoName, FptWithOneMemo("PROCEDURE Init")},
                           {std::string(tableName).substr(0, std::string(tableName).find('.')) + ".FPT",
                            FptWithOneMemo("not this one")}},
                          {"/csv", tableName});
    EXPECT_EQ(csv.output, "NAME,METHODS\r\nform1,PROCEDURE Init\r\n") << tableName;
    EXPECT_EQ(csv.error, "") << tableName;
  }
  Export missing = Exported({{"FORM.SCX", table}}, {"/csv", "form.scx"});
  EXPECT_EQ(missing.error, "vorn: FORM.SCX: no memo file FORM.SCT beside it\n");
}

TEST(TableExport, TheWiderListingNamesFoxProsOwnTables) {
  std::vector<std::uint8_t> table = DbfBuilder().Version(0x30).Field("NAME", 'C', 6).Record({"x"}).Build();
  Export listing = Exported({{"FORM.SCX", table}, {"LIB.vcx", table}, {"MENU.MNX", table}, {"PLAIN.DBF", table}},
                            {"/x", "/id", "*.*"});
  EXPECT_NE(listing.output.find("FORM.SCX         DBF (Visual FoxPro form)\r\n"), std::string::npos) << listing.output;
  EXPECT_NE(listing.output.find("LIB.vcx          DBF (Visual FoxPro class library)\r\n"), std::string::npos);
  EXPECT_NE(listing.output.find("MENU.MNX         DBF (Visual FoxPro menu)\r\n"), std::string::npos);
  EXPECT_NE(listing.output.find("PLAIN.DBF        DBF (Visual FoxPro)\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vorn
