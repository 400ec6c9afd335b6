// Code page names and the language driver table.
#include "text/code_pages.h"

#include <array>
#include <string>

#include "text/text.h"

namespace vorn {
namespace {

// The code pages /cp: accepts, by number; "UTF8" is the one name without a number.
constexpr std::array<std::string_view, 14> kOptionCodePages = {
    "437", "850", "852", "857", "865", "866", "1250", "1251", "1252", "1253", "1254", "1255", "1256", "1257"};

struct LanguageDriver {
  std::uint8_t id;
  std::string_view codePage;
};

// The language driver IDs of dBASE and FoxPro headers (byte 29), as tabulated by the dbf module of Ethan
// Furman and used by dbfread (dbfread/codepages.py); Visual FoxPro's own IDs from Microsoft's "Code Pages
// Supported by Visual FoxPro" agree with it. Kamenicky (0x68), Mazovia (0x69) and Greek Macintosh (0x98)
// have no iconv name here and fall back to the DOS code page.
constexpr LanguageDriver kLanguageDrivers[] = {
    {0x01, "CP437"},  {0x02, "CP850"},  {0x03, "CP1252"}, {0x04, "MACINTOSH"}, {0x08, "CP865"},
    {0x09, "CP437"},  {0x0A, "CP850"},  {0x0B, "CP437"},  {0x0D, "CP437"},     {0x0E, "CP850"},
    {0x0F, "CP437"},  {0x10, "CP850"},  {0x11, "CP437"},  {0x12, "CP850"},     {0x13, "CP932"},
    {0x14, "CP850"},  {0x15, "CP437"},  {0x16, "CP850"},  {0x17, "CP865"},     {0x18, "CP437"},
    {0x19, "CP437"},  {0x1A, "CP850"},  {0x1B, "CP437"},  {0x1C, "CP863"},     {0x1D, "CP850"},
    {0x1F, "CP852"},  {0x22, "CP852"},  {0x23, "CP852"},  {0x24, "CP860"},     {0x25, "CP850"},
    {0x26, "CP866"},  {0x37, "CP850"},  {0x40, "CP852"},  {0x4D, "CP936"},     {0x4E, "CP949"},
    {0x4F, "CP950"},  {0x50, "CP874"},  {0x57, "CP1252"}, {0x58, "CP1252"},    {0x59, "CP1252"},
    {0x64, "CP852"},  {0x65, "CP866"},  {0x66, "CP865"},  {0x67, "CP861"},     {0x6A, "CP737"},
    {0x6B, "CP857"},  {0x78, "CP950"},  {0x79, "CP949"},  {0x7A, "CP936"},     {0x7B, "CP932"},
    {0x7C, "CP874"},  {0x7D, "CP1255"}, {0x7E, "CP1256"}, {0x96, "MAC-CYRILLIC"}, {0x97, "MAC-CENTRALEUROPE"},
    {0xC8, "CP1250"}, {0xC9, "CP1251"}, {0xCA, "CP1254"}, {0xCB, "CP1253"},
};

// Windows code page numbers that iconv knows by another name than "CP" and the number, from Microsoft's
// "Code Page Identifiers"; every other number is tried as "CP" and the number.
struct WindowsNumber {
  std::string_view number;
  std::string_view name;
};
constexpr WindowsNumber kWindowsNumbers[] = {
    {"65001", "UTF-8"},       {"20127", "US-ASCII"},    {"28591", "ISO-8859-1"},   {"28592", "ISO-8859-2"},
    {"28593", "ISO-8859-3"},  {"28594", "ISO-8859-4"},  {"28595", "ISO-8859-5"},   {"28596", "ISO-8859-6"},
    {"28597", "ISO-8859-7"},  {"28598", "ISO-8859-8"},  {"28599", "ISO-8859-9"},   {"28603", "ISO-8859-13"},
    {"28605", "ISO-8859-15"}, {"20866", "KOI8-R"},      {"21866", "KOI8-U"},       {"10000", "MACINTOSH"},
    {"10007", "MAC-CYRILLIC"}, {"10029", "MAC-CENTRALEUROPE"},
};

CodePage CodePageOfWindowsNumber(std::string_view digits) {
  for (const WindowsNumber& known : kWindowsNumbers)
    if (digits == known.number) return CodePage{std::string(known.name)};
  return CodePage{"CP" + std::string(digits)};
}

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "ISO-8859-N", "ISO8859-N", "ISO_8859-N" or "ISO8859N"; with `anyNumber` unset only a part that ISO 8859
// has (1 to 16; 12 was never issued), as a typed option must name a code page.
std::optional<CodePage> Iso8859(std::string_view name, bool anyNumber) {
  for (std::string_view prefix : {"ISO-8859-", "ISO8859-", "ISO_8859-", "ISO8859"}) {
    if (!name.starts_with(prefix)) continue;
    std::string_view part = name.substr(prefix.size());
    if (!IsDigits(part)) continue;
    if (anyNumber) return CodePage{"ISO-8859-" + std::string(part)};
    int number = part.size() <= 2 ? std::stoi(std::string(part)) : 0;
    if (number >= 1 && number <= 16 && number != 12) return CodePage{"ISO-8859-" + std::string(part)};
  }
  return std::nullopt;
}

std::string WithoutBlanks(std::string_view text) {
  std::string result;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') result += c;
  return result;
}

}  // namespace

CodePage DosCodePage() { return {"CP437"}; }

std::optional<CodePage> CodePageOfOption(std::string_view typed) {
  std::string name = ToUpper(typed);
  if (name == "UTF8" || name == "UTF-8") return CodePage{"UTF-8"};
  if (name == "LATIN1") return CodePage{"ISO-8859-1"};
  if (std::optional<CodePage> iso = Iso8859(name, false)) return iso;
  std::string_view number = name;
  if (number.starts_with("CP")) number.remove_prefix(2);
  if (number == "65001") return CodePage{"UTF-8"};
  for (std::string_view known : kOptionCodePages)
    if (number == known) return CodePage{"CP" + std::string(known)};
  if (number == "1258") return CodePage{"CP1258"};
  return std::nullopt;
}

std::optional<CodePage> CodePageOfCpgLine(std::string_view line) {
  std::string name = ToUpper(WithoutBlanks(line.substr(0, line.find('\n'))));
  for (std::string_view prefix : {"ANSI", "OEM", "CP"})
    if (name.starts_with(prefix) && IsDigits(std::string_view(name).substr(prefix.size())))
      return CodePageOfWindowsNumber(std::string_view(name).substr(prefix.size()));
  if (IsDigits(name)) {
    if (name.size() == 5 && name.starts_with("8859")) return CodePage{"ISO-8859-" + name.substr(4)};
    return CodePageOfWindowsNumber(name);
  }
  if (name == "UTF8" || name == "UTF-8") return CodePage{"UTF-8"};
  if (std::optional<CodePage> iso = Iso8859(name, true)) return iso;
  if (name == "LATIN1") return CodePage{"ISO-8859-1"};
  return std::nullopt;
}

std::optional<CodePage> CodePageOfLanguageDriver(std::uint8_t driver) {
  for (const LanguageDriver& known : kLanguageDrivers)
    if (known.id == driver) return CodePage{std::string(known.codePage)};
  return std::nullopt;
}

bool IsDoubleByteCodePage(const CodePage& codePage) {
  return codePage.name == "CP932" || codePage.name == "CP936" || codePage.name == "CP949" || codePage.name == "CP950";
}

}  // namespace vorn
