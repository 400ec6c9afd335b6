// Conversions by MultiByteToWideChar and WideCharToMultiByte, as strict as iconv: a byte the source set does
// not define, or a character the target set lacks, fails the conversion instead of becoming a look-alike.
#include "platform/win32/win32_characters.h"

#include <windows.h>

#include <charconv>
#include <string>

#include "text/text.h"

namespace vorn {
namespace {

struct NamedCodePage {
  std::string_view name;
  unsigned number;
};

// Set names without a number, as VORN and locales give them; the numbers from Microsoft's list of code page
// identifiers.
constexpr NamedCodePage kNamed[] = {
    {"UTF-8", CP_UTF8}, {"UTF8", CP_UTF8}, {"MACINTOSH", 10000}, {"MAC-CYRILLIC", 10007},
    {"MAC-CENTRALEUROPE", 10029}, {"ASCII", 20127}, {"ANSI_X3.4-1968", 20127}, {"US-ASCII", 20127},
    {"KOI8-R", 20866}, {"KOI8-U", 21866},
};

unsigned Number(std::string_view digits) {
  unsigned number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

std::optional<std::wstring> ToWide(unsigned codePage, std::string_view bytes) {
  int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                  nullptr, 0);
  if (count <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                      count);
  return wide;
}

std::optional<std::string> FromWide(unsigned codePage, const std::wstring& wide) {
  bool utf8 = codePage == CP_UTF8;
  DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* defaultUsed = utf8 ? nullptr : &usedDefault;  // the system refuses the question for UTF-8
  int count = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                  defaultUsed);
  if (count <= 0 || usedDefault) return std::nullopt;
  std::string converted(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), converted.data(), count, nullptr,
                      nullptr);
  return converted;
}

}  // namespace

unsigned CodePageNumber(std::string_view name) {
  std::string upper = ToUpper(name);
  for (const NamedCodePage& named : kNamed)
    if (upper == named.name) return named.number;
  std::string_view text = upper;
  if (text.starts_with("CP")) return Number(text.substr(2));
  if (text.starts_with("ISO-8859-")) {
    unsigned part = Number(text.substr(9));
    return part >= 1 && part <= 16 ? 28590 + part : 0;
  }
  return 0;
}

std::optional<std::string> Win32Characters::Convert(std::string_view from, std::string_view to,
                                                    std::string_view bytes) {
  unsigned source = CodePageNumber(from);
  unsigned target = CodePageNumber(to);
  if (source == 0 || target == 0 || !IsValidCodePage(source) || !IsValidCodePage(target)) return std::nullopt;
  if (bytes.empty()) return std::string();
  std::optional<std::wstring> wide = ToWide(source, bytes);
  if (!wide) return std::nullopt;
  return FromWide(target, *wide);
}

}  // namespace vorn
