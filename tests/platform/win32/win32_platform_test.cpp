// The Windows platform in a real temporary directory: the search (ordinary files only, case-blind, sorted,
// hidden and system files left out, short 8.3 names not taken for names), devices refused, long paths and
// both separators, names outside ASCII, and the code page conversions.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "bytes/file_reader.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_characters.h"
#include "platform/win32/win32_files.h"
#include "text/name_pattern.h"
#include "text/text.h"

namespace vorn {
namespace {

// A fresh directory under the system's temporary one, removed with all it holds. Paths are UTF-8, with "\",
// as the program gets them.
struct TempFolder {
  TempFolder() {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0;; ++attempt) {
      std::filesystem::path candidate = base / ("vorn-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                                                std::to_string(attempt));
      if (std::filesystem::create_directory(candidate)) {
        path = Utf8FromWide(candidate.wstring());
        return;
      }
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(SystemPath(path), ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Write(const std::string& name, const std::string& bytes, DWORD attributes = 0) const {
    std::string full = path + "\\" + name;
    std::ofstream(std::filesystem::path(SystemPath(full)), std::ios::binary) << bytes;
    if (attributes != 0) SetFileAttributesW(SystemPath(full).c_str(), attributes);
    return full;
  }
  void MakeDirectory(const std::string& name) const { CreateDirectoryW(SystemPath(path + "\\" + name).c_str(), nullptr); }

  std::string path;
};

using Names = std::vector<std::string>;

Names Strings(const FoundNames& names) { return {names.begin(), names.end()}; }

struct Win32Search : ::testing::Test {
  Names Find(const std::string& pattern) { return Strings(files.FindFiles(ToUpper(folder.path) + "\\" + pattern)); }
  TempFolder folder;
  Win32Files files;
};

TEST_F(Win32Search, FindsOrdinaryFilesOnlySortedByName) {
  for (const char* name : {"people.dbf", "Orders.DBF", "NOTES.txt", "zeta.Dbf"}) folder.Write(name, "x");
  folder.Write("secret.dbf", "x", FILE_ATTRIBUTE_HIDDEN);
  folder.Write("system.dbf", "x", FILE_ATTRIBUTE_SYSTEM);
  folder.MakeDirectory("sub.dbf");

  EXPECT_EQ(Find("*.DBF"), (Names{"Orders.DBF", "people.dbf", "zeta.Dbf"}));
  EXPECT_EQ(Find("*.*").size(), 4u);
  EXPECT_EQ(Find("PEOPLE.DBF"), (Names{"people.dbf"}));
  EXPECT_EQ(Find("people.dbf"), (Names{"people.dbf"}));
  EXPECT_EQ(Strings(files.FindFiles(folder.path + "/P*.DBF")), (Names{"people.dbf"}));
  EXPECT_TRUE(Find("SECRET.DBF").empty());
  EXPECT_TRUE(Find("SYSTEM.DBF").empty());
  EXPECT_TRUE(Find("SUB.DBF").empty());
  EXPECT_TRUE(Find("MISSING.DBF").empty());
  EXPECT_EQ(files.OpenFile(folder.path + "\\sub.dbf"), kNoFile);
  // Device names open something that is no file on disk: never read as a table.
  for (const char* device : {"NUL", "CON", "CONIN$", "COM1"}) EXPECT_EQ(files.OpenFile(device), kNoFile) << device;
}

TEST_F(Win32Search, DotRulesOfThePattern) {
  for (const char* name : {"test", "test.dbf", "testing"}) folder.Write(name, "x");
  EXPECT_EQ(Find("TEST.*"), (Names{"test", "test.dbf"}));
  EXPECT_EQ(Find("TEST."), (Names{"test"}));
  EXPECT_EQ(Find("T?ST"), (Names{"test"}));
}

// The system matches a plain name against short names too; a user who typed one asked for no such file.
TEST_F(Win32Search, AShortNameIsNotTheFilesName) {
  std::string full = folder.Write("customer_accounts_2024.dbf", "x");
  std::array<wchar_t, MAX_PATH> shortPath{};
  DWORD length = GetShortPathNameW(SystemPath(full).c_str(), shortPath.data(), MAX_PATH);
  std::string shortName = Utf8FromWide(std::wstring_view(shortPath.data(), length));
  shortName = shortName.substr(shortName.find_last_of('\\') + 1);
  EXPECT_EQ(Find("CUSTOMER_ACCOUNTS_2024.DBF"), (Names{"customer_accounts_2024.dbf"}));
  if (length == 0 || EqualsCaseBlind(shortName, "customer_accounts_2024.dbf")) GTEST_SKIP() << "no short names here";
  EXPECT_TRUE(Find(shortName).empty()) << shortName;
}

TEST_F(Win32Search, NamesOutsideAsciiAreFoundOpenedAndGivenInUtf8) {
  folder.Write("caf\xC3\xA9.dbf", "abc");
  EXPECT_EQ(Find("CAF*"), (Names{"caf\xC3\xA9.dbf"}));
  EXPECT_EQ(Find("CAF\xC3\x89.DBF"), (Names{"caf\xC3\xA9.dbf"}));  // typed with É: the system folds it
  FileReader reader;
  ASSERT_TRUE(OpenReader(reader, files, folder.path + "\\caf\xC3\xA9.dbf"));
  EXPECT_EQ(reader.size, 3u);
  CloseReader(reader);
}

TEST_F(Win32Search, ADriveLetterAloneNamesThatDrivesCurrentDirectory) {
  folder.Write("people.dbf", "abc");
  std::wstring before = std::filesystem::current_path().wstring();
  ASSERT_TRUE(SetCurrentDirectoryW(SystemPath(folder.path).c_str()));
  std::string drive = folder.path.substr(0, 2);  // "C:"
  EXPECT_EQ(Strings(files.FindFiles(drive + "P*.DBF")), (Names{"people.dbf"}));
  EXPECT_EQ(Strings(files.FindFiles(drive + "PEOPLE.DBF")), (Names{"people.dbf"}));
  FileReader reader;
  EXPECT_TRUE(OpenReader(reader, files, drive + "people.dbf"));
  CloseReader(reader);
  EXPECT_EQ(files.ShownDirectory(drive), folder.path + "\\");  // what the /id heading names
  EXPECT_EQ(files.ShownDirectory("sub\\"), "sub\\");
  SetCurrentDirectoryW(before.c_str());
}

TEST_F(Win32Search, PathsPastTheOldLimitAndBothSeparators) {
  std::string deep;
  for (int level = 0; level < 6; ++level) {
    deep += (level == 0 ? "" : "\\") + std::string("a_rather_long_directory_name_for_testing_") + std::to_string(level);
    folder.MakeDirectory(deep);
  }
  folder.Write(deep + "\\Customer_Accounts.dbf", "1234");
  std::string typed = ToUpper(folder.path + "\\" + deep) + "/";
  ASSERT_GT(typed.size(), 260u);
  EXPECT_EQ(Strings(files.FindFiles(typed + "CUST*")), (Names{"Customer_Accounts.dbf"}));
  EXPECT_EQ(Strings(files.FindFiles(typed + "CUSTOMER_ACCOUNTS.DBF")), (Names{"Customer_Accounts.dbf"}));
  FileReader reader;
  ASSERT_TRUE(OpenReader(reader, files, typed + "Customer_Accounts.dbf"));
  EXPECT_EQ(reader.size, 4u);
  CloseReader(reader);
}

TEST(Win32Files, CurrentDirectoryHasNoTrailingSeparatorAndReadsPastTheEndGiveNothing) {
  Win32Files files;
  std::string current = files.CurrentDirectory();
  ASSERT_FALSE(current.empty());
  EXPECT_NE(current.back(), '\\');
  EXPECT_EQ(current, Utf8FromWide(std::filesystem::current_path().wstring()));

  TempFolder folder;
  std::string bytes(200000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::string path = folder.Write("big", bytes);
  FileHandle file = files.OpenFile(path);
  ASSERT_NE(file, kNoFile);
  EXPECT_EQ(files.FileSize(file), 200000u);
  std::array<std::uint8_t, 8> block{};
  EXPECT_EQ(files.ReadAt(file, 199996, block.data(), block.size()), 4u);
  EXPECT_EQ(block[0], static_cast<std::uint8_t>(199996 * 7));
  EXPECT_EQ(files.ReadAt(file, 5000000, block.data(), block.size()), 0u);
  files.CloseFile(file);
}

// As strict as iconv, which the POSIX build uses: no look-alike for a character the target lacks.
TEST(Win32Characters, ConvertsByTheSystemsCodePagesAndRefusesWhatTheyLack) {
  struct Case {
    const char* from;
    const char* to;
    std::string bytes;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"CP437", "UTF-8", "\x82\xE1", "\xC3\xA9\xC3\x9F"},   // é ß
      {"UTF-8", "CP437", "\xC3\xA9", "\x82"},
      {"CP1252", "UTF-8", "\x80", "\xE2\x82\xAC"},          // €
      {"CP866", "UTF-8", "\x80", "\xD0\x90"},               // А
      {"ISO-8859-1", "UTF-8", "\xE9", "\xC3\xA9"},
      {"MACINTOSH", "UTF-8", "\x8E", "\xC3\xA9"},
      {"UTF-8", "CP437", "\xC5\x91", std::nullopt},        // ő: CP437 has no such letter, and no "o" for it
      {"UTF-8", "CP437", "\xC3", std::nullopt},            // a cut UTF-8 sequence
      {"NO-SUCH-SET", "UTF-8", "a", std::nullopt},
      {"CP437", "UTF-8", "", ""},
  };
  Win32Characters characters;
  for (const Case& each : cases)
    EXPECT_EQ(characters.Convert(each.from, each.to, each.bytes), each.expected) << each.from << " to " << each.to;
  EXPECT_EQ(characters.TerminalCharset(), "UTF-8");
}

}  // namespace
}  // namespace vorn
