// The SQLite and PostgreSQL scripts: their definitions, the values of every kind as literals, NULL for what has no value and
// for what is not of its field's type (told after the table), statements of at most 500 rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/file_builders.h"
#include "reports/table_export.h"
#include "support/fake_run.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using testing::FakePlatform;
using testing::RunFake;

// Puts the options between /sqlite and the file's name and runs the command on a fresh fake
// platform that holds this one file. Output, error text and exit status come back together, so a
// test can check all three from one run.
testing::FakeRunResult Script(const std::string& path, const std::vector<std::uint8_t>& table,
                              std::vector<std::string> options = {}) {
  FakePlatform platform;
  platform.AddFile(path, table);
  std::vector<std::string> command = {"/sqlite"};
  command.insert(command.end(), options.begin(), options.end());
  command.push_back(path);
  return RunFake(platform, command);
}

TEST(SqliteExport, EveryKindOfValueAsALiteral) {
  // Record 1 is good in each field, record 2 bad or awkward in each, record 3 blank apart from the
  // "?" of an undecided logical. Record 4 is deleted, so it shows only in the /del run below.
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Field("NAME", 'C', 12)
                                        .Field("COUNT", 'N', 5)
                                        .Field("PRICE", 'N', 8, 2)
                                        .Field("SINCE", 'D', 8)
                                        .Field("OK", 'L', 1)
                                        .Record({"O'Brien", "42", "1815.12", "19991231", "T"})
                                        .Record({"a\rb\tc\nd", "*****", "-.5", "20241399", "X"})
                                        .Record({"", "", "", "", "?"})
                                        .Record({"  lead", "+7", "1e3", "00000000", "n"}, /*deleted=*/true)
                                        .Build();
  testing::FakeRunResult result = Script("PRICES.DBF", table);
  // A quote is doubled and a CR is joined in as char(13), while the tab and the newline stand raw
  // inside the literal. Numbers are written as quoted text, and SQLite's column affinity turns
  // '42' into a number on insert. "-.5" gains its zero, and the blank name stays '' because
  // /blanknull is not given.
  EXPECT_EQ(result.output,
            "BEGIN;\n"
            "CREATE TABLE \"prices\" (\"name\" TEXT, \"count\" INTEGER, \"price\" NUMERIC, \"since\" TEXT, "
            "\"ok\" INTEGER);\n"
            "INSERT INTO \"prices\" VALUES\n"
            "('O''Brien','42','1815.12','1999-12-31',1),\n"
            "('a'||char(13)||'b\tc\nd',NULL,'-0.5',NULL,NULL),\n"
            "('',NULL,NULL,NULL,NULL);\n"
            "COMMIT;\n");
  // One line for each field with bad values, in field order, with the count and the first record
  // counted from 1. The counts stay at 1 because record 3's blanks and its "?" also load as NULL
  // but are not told: they mean no value, not a wrong one. 20241399 fails for its month 13 and day
  // 99.
  EXPECT_EQ(result.error,
            "vorn: PRICES.DBF: count: 1 value is not a number (first: record 2), loaded as NULL\n"
            "vorn: PRICES.DBF: since: 1 value is not a date (first: record 2), loaded as NULL\n"
            "vorn: PRICES.DBF: ok: 1 value is not a logical (first: record 2), loaded as NULL\n");
  // Values loaded as NULL are told but do not make the run fail.
  EXPECT_EQ(result.exitStatus, 0);

  // With /del the deleted record too, and a first column that says which.
  std::string withDeleted = Script("PRICES.DBF", table, {"/del"}).output;
  EXPECT_NE(withDeleted.find("CREATE TABLE \"prices\" (\"_deleted\" INTEGER, \"name\" TEXT,"), std::string::npos);
  EXPECT_NE(withDeleted.find("VALUES\n(0,'O''Brien',"), std::string::npos) << withDeleted;
  // The deleted record comes last, in table order, with 1 in front. Its leading blanks are kept,
  // "+7" loses its sign, "1e3" passes as a number, the date of zeros is NULL and "n" is 0.
  EXPECT_NE(withDeleted.find(",\n(1,'  lead','7','1e3',NULL,0);\nCOMMIT;\n"), std::string::npos) << withDeleted;
}

TEST(SqliteExport, NamesAndStatementsOfAtMost500Rows) {
  // ORDER and order become the same name once lower-cased, which forces the "_2". The quote inside
  // the third name has to be doubled in the quoted identifier.
  DbfBuilder builder = DbfBuilder().Field("ORDER", 'N', 4).Field("order", 'C', 2).Field("Sel\"ect", 'C', 1);
  // 1001 is two full statements and one row more, so both a full statement's end and a last
  // statement of a single row are tested.
  for (int i = 0; i < 1001; ++i) builder.Record({std::to_string(i), "x", "y"});
  std::string script = Script("2024 Sales.DBF", builder.Build()).output;
  // The file's name made a table name; the field names lower-cased, quoted, and a repeat renamed.
  EXPECT_TRUE(script.starts_with("BEGIN;\nCREATE TABLE \"t_2024_sales\" (\"order\" INTEGER, \"order_2\" TEXT, "
                                 "\"sel\"\"ect\" TEXT);\nINSERT INTO \"t_2024_sales\" VALUES\n('0','x','y'),\n"))
      << script.substr(0, 200);
  std::size_t statements = 0;
  // Going on from at + 1 steps past the match just counted. The rows hold only digits, "x" and
  // "y", so no value can be mistaken for a statement.
  for (std::size_t at = script.find("INSERT INTO"); at != std::string::npos; at = script.find("INSERT INTO", at + 1))
    ++statements;
  EXPECT_EQ(statements, 3u);  // 500, 500 and 1
  // Values count from 0, so '499' is the 500th row: it closes its statement with a semicolon where
  // the other rows have a comma, and '500' opens the next one.
  EXPECT_NE(script.find("('499','x','y');\nINSERT INTO \"t_2024_sales\" VALUES\n('500','x','y'),\n"), std::string::npos);
  EXPECT_TRUE(script.ends_with("('999','x','y');\nINSERT INTO \"t_2024_sales\" VALUES\n('1000','x','y');\nCOMMIT;\n"));
  // A control byte in a name is "_" (sqlite3 would drop a CR), and a name of nothing is "_".
  std::string odd = Script("ODD.DBF", DbfBuilder().Field("A\rB", 'C', 1).Field(std::string("\0", 1), 'C', 1)
                                          .Record({"x", "y"}).Build()).output;
  EXPECT_NE(odd.find("CREATE TABLE \"odd\" (\"a_b\" TEXT, \"_\" TEXT);"), std::string::npos) << odd;
  EXPECT_EQ(SqlTableName("people.dbf"), "people");
  // The name is taken byte by byte: Ü and ï are two bytes each in UTF-8 and give two underscores
  // each, and the hyphen gives one.
  EXPECT_EQ(SqlTableName("Ünïcode-x.DBF"), "__n__code_x");
  // Nothing is left before the extension, so the prefix that a name starting with a digit gets, as
  // in t_2024_sales, stands alone.
  EXPECT_EQ(SqlTableName(".DBF"), "t_");
}

TEST(SqliteExport, ATableOfNoColumnsIsSkippedWithALine) {
  // _NullFlags is Visual FoxPro's hidden field for null bits, not data, so the table has a field
  // but no column to export.
  std::vector<std::uint8_t> table = DbfBuilder().Field("_NullFlags", '0', 1).Version(0x30).Backlink().Build();
  testing::FakeRunResult result = Script("EMPTY.DBF", table);
  // Not even BEGIN is written: the columns are counted before the script starts, so a skipped
  // table leaves no half transaction behind.
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, "vorn: EMPTY.DBF: 0 columns, and the database takes 1 to 2000; skipped\n");
  EXPECT_EQ(result.exitStatus, 2);
}

TEST(PgExport, EveryKindOfValueInCopysTextFormat) {
  // The second name is built with an explicit length because a plain literal would end at its NUL,
  // and the cut would then go untested.
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Field("NAME", 'C', 12)
                                        .Field("PRICE", 'N', 8, 2)
                                        .Field("SINCE", 'D', 8)
                                        .Field("OK", 'L', 1)
                                        .Record({"back\\slash", "1815.12", "19991231", "T"})
                                        .Record({std::string("a\tb\rc\0d", 8), "*****", "20241399", "X"})
                                        .Record({"", "", "", "?"})
                                        .Build();
  FakePlatform platform;
  platform.AddFile("PRICES.DBF", table);
  testing::FakeRunResult result = RunFake(platform, {"/pg", "prices"});
  // In this literal \t is a real tab between columns, while \\t is the two characters that COPY
  // reads back as a tab within a value. A blank text is nothing before the tab, which COPY keeps
  // apart from the NULL written \N. The line \. ends the data, so COMMIT must come after it.
  EXPECT_EQ(result.output,
            "SET client_encoding TO 'UTF8';\nBEGIN;\n"
            "CREATE TABLE \"prices\" (\"name\" varchar(12), \"price\" numeric, \"since\" date, \"ok\" boolean);\n"
            "COPY \"prices\" (\"name\", \"price\", \"since\", \"ok\") FROM STDIN;\n"
            "back\\\\slash\t1815.12\t1999-12-31\tt\n"
            "a\\tb\\rc\t\\N\t\\N\t\\N\n"
            "\t\\N\t\\N\t\\N\n"
            "\\.\nCOMMIT;\n");
  // The name's line does not say "loaded as NULL", because the text before the NUL is kept.
  EXPECT_EQ(result.error,
            "vorn: PRICES.DBF: name: 1 text cut at a NUL (first: record 2)\n"
            "vorn: PRICES.DBF: price: 1 value is not a number (first: record 2), loaded as NULL\n"
            "vorn: PRICES.DBF: since: 1 value is not a date (first: record 2), loaded as NULL\n"
            "vorn: PRICES.DBF: ok: 1 value is not a logical (first: record 2), loaded as NULL\n");
}

TEST(SqlExport, DropAppendBlankNullAndOneTableName) {
  std::vector<std::uint8_t> table = DbfBuilder().Field("NAME", 'C', 4).Field("N", 'N', 2).Record({"", "1"}).Build();
  // Each run gets a new platform with two files of the same content, so no run sees what an
  // earlier one left.
  auto run = [&](const std::vector<std::string>& command) {
    FakePlatform platform;
    platform.AddFile("T.DBF", table);
    platform.AddFile("U.DBF", table);
    return RunFake(platform, command);
  };
  // The name given with /table: is lower-cased as a file's would be. DROP stands inside the
  // transaction, so a script that is rolled back leaves the old table in place.
  EXPECT_EQ(run({"/sqlite", "/drop", "/blanknull", "/table:Folk", "t"}).output,
            "BEGIN;\nDROP TABLE IF EXISTS \"folk\";\nCREATE TABLE \"folk\" (\"name\" TEXT, \"n\" INTEGER);\n"
            "INSERT INTO \"folk\" VALUES\n(NULL,'1');\nCOMMIT;\n");
  // /append leaves out CREATE TABLE, so the table must exist already when the script is run.
  EXPECT_EQ(run({"/pg", "/append", "/blanknull", "t"}).output,
            "SET client_encoding TO 'UTF8';\nBEGIN;\nCOPY \"t\" (\"name\", \"n\") FROM STDIN;\n\\N\t1\n\\.\nCOMMIT;\n");
  // A name for one table, and two files: nothing is written.
  testing::FakeRunResult two = run({"/pg", "/table:x", "t", "u"});
  EXPECT_EQ(two.output, "");
  EXPECT_EQ(two.error, "vorn: /table: names one table, and the command names 2 files\n");
  EXPECT_EQ(two.exitStatus, 2);
  // The pattern matches both T.DBF and U.DBF, so it is refused as two names are.
  EXPECT_EQ(run({"/pg", "/table:x", "*.dbf"}).exitStatus, 2);
  EXPECT_EQ(run({"/pg", "/table:x", "t"}).exitStatus, 0);
}

// The value's literal is split before "A" because \xff would otherwise take the A as another hex
// digit. Its four bytes are 00 01 ff 41, and the leading NUL does not cut binary data as it cuts
// text.
TEST(SqlExport, BinaryDataAsHexLiterals) {
  // A Visual FoxPro varbinary of 4 bytes: a BLOB of SQLite, a bytea of PostgreSQL, written in hex.
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Version(0x30)
                                        .Field("RAW", 'Q', 4)
                                        .Backlink()
                                        .Record({std::string("\0\x01\xff" "A", 4)})
                                        .Build();
  auto run = [&](const std::vector<std::string>& command) {
    FakePlatform platform;
    platform.AddFile("B.DBF", table);
    return RunFake(platform, command).output;
  };
  EXPECT_EQ(run({"/sqlite", "b"}),
            "BEGIN;\nCREATE TABLE \"b\" (\"raw\" BLOB);\nINSERT INTO \"b\" VALUES\n(X'0001ff41');\nCOMMIT;\n");
  // Two backslashes reach the script: COPY turns them into one, and bytea then reads \x as the
  // start of hex.
  EXPECT_EQ(run({"/pg", "b"}), "SET client_encoding TO 'UTF8';\nBEGIN;\nCREATE TABLE \"b\" (\"raw\" bytea);\n"
                               "COPY \"b\" (\"raw\") FROM STDIN;\n\\\\x0001ff41\n\\.\nCOMMIT;\n");
}

TEST(PgExport, InsertStatementsInsteadOfCopy) {
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Field("NAME", 'C', 8)
                                        .Field("N", 'N', 6, 2)
                                        .Field("OK", 'L', 1)
                                        .Record({std::string("a'\rb\0c", 6), "-.5", "T"})
                                        .Record({"x", "", "F"}, /*deleted=*/true)
                                        .Build();
  FakePlatform platform;
  platform.AddFile("T.DBF", table);
  testing::FakeRunResult result = RunFake(platform, {"/pg", "/insert", "/del", "t"});
  // The three quotes are the doubled quote of the value and the one that closes the literal before
  // chr(13) is joined on. Unlike the SQLite script, numbers stand unquoted and logicals are true
  // and false. The deleted record's blank number is NULL without an error line.
  EXPECT_EQ(result.output,
            "SET client_encoding TO 'UTF8';\nBEGIN;\n"
            "CREATE TABLE \"t\" (\"_deleted\" boolean, \"name\" varchar(8), \"n\" numeric, \"ok\" boolean);\n"
            "INSERT INTO \"t\" VALUES\n(false,'a'''||chr(13)||'b',-0.5,true),\n(true,'x',NULL,false);\nCOMMIT;\n");
  EXPECT_EQ(result.error, "vorn: T.DBF: name: 1 text cut at a NUL (first: record 1)\n");
}

// Texts written in pieces, a memo's and a field's wider than one room of the output, keep to the same rules
// as the others: PostgreSQL's cut at the first NUL (the rest of the memo left out, not only the NUL), and
// /blanknull's NULL for a blank.
TEST(PgExport, MemosAndWideTextsAreCutAtANulAndBlankIsNull) {
  // The memo blocks are numbered from 1, and the records below name them as "1" and "2".
  std::vector<std::uint8_t> memos = fixtures::BuildDbtMemos({std::string("memo\0rest", 9), "whole"});
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Version(0x83)
                                        .Field("NAME", 'C', 20000)
                                        .Field("NOTES", 'M', 10)
                                        .Record({std::string("a\0b", 3), "1"})
                                        .Record({"", "2"})
                                        .Build();
  auto run = [&](const std::vector<std::string>& command) {
    FakePlatform platform;
    platform.AddFile("T.DBF", table);
    platform.AddFile("T.DBT", memos);
    return RunFake(platform, command);
  };
  testing::FakeRunResult copy = run({"/pg", "/blanknull", "t"});
  // COPY and INSERT must tell the same cuts, so both runs are compared with this one text.
  std::string error =
      "vorn: T.DBF: name: 1 text cut at a NUL (first: record 1)\n"
      "vorn: T.DBF: notes: 1 text cut at a NUL (first: record 1)\n";
  EXPECT_NE(copy.output.find(" FROM STDIN;\na\tmemo\n\\N\twhole\n\\.\n"), std::string::npos) << copy.output;
  EXPECT_EQ(copy.error, error);
  testing::FakeRunResult inserts = run({"/pg", "/insert", "/blanknull", "t"});
  EXPECT_NE(inserts.output.find(" VALUES\n('a','memo'),\n(NULL,'whole');\n"), std::string::npos) << inserts.output;
  EXPECT_EQ(inserts.error, error);
  testing::FakeRunResult sqlite = run({"/sqlite", "/blanknull", "t"});
  // SQLite's script can carry a NUL as char(0), so both texts stay whole and there is no cut to
  // report.
  EXPECT_NE(sqlite.output.find(" VALUES\n('a'||char(0)||'b','memo'||char(0)||'rest'),\n(NULL,'whole');\n"),
            std::string::npos)
      << sqlite.output;
  EXPECT_EQ(sqlite.error, "");
}

}  // namespace
}  // namespace vorn
