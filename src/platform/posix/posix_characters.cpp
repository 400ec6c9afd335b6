// iconv conversions, each direction opened once and kept for the run.
#include "platform/posix/posix_characters.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <wchar.h>

namespace vorn {
namespace {

iconv_t AsIconv(void* handle) { return static_cast<iconv_t>(handle); }
void* kNoConverter = reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));

}  // namespace

PosixCharacters::PosixCharacters() = default;

// The locale is loaded only when something is shown on a terminal: a redirected run never needs it.
std::string PosixCharacters::TerminalCharset() {
  if (terminalCharset_.empty()) {
    setlocale(LC_CTYPE, "");
    terminalCharset_ = nl_langinfo(CODESET);
  }
  return terminalCharset_;
}

PosixCharacters::~PosixCharacters() {
  for (auto& [names, handle] : converters_)
    if (handle != kNoConverter) iconv_close(AsIconv(handle));
  if (utf8Locale_ != nullptr) freelocale(static_cast<locale_t>(utf8Locale_));
}

// wcwidth answers by the thread's locale: C.UTF-8, which every glibc since 2.35 has built in, is taken for
// the call, so widths are the same under any user locale (and under none).
int PosixCharacters::ColumnsOf(std::uint32_t codePoint) {
  if (codePoint < 0x80) return 1;
  if (!utf8LocaleTried_) {
    utf8LocaleTried_ = true;
    utf8Locale_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  }
  if (utf8Locale_ == nullptr) return 1;
  locale_t before = uselocale(static_cast<locale_t>(utf8Locale_));
  int columns = wcwidth(static_cast<wchar_t>(codePoint));
  uselocale(before);
  return columns < 0 ? 1 : columns > 2 ? 2 : columns;
}

std::optional<std::string> PosixCharacters::Convert(std::string_view from, std::string_view to,
                                                    std::string_view bytes) {
  auto key = std::make_pair(std::string(from), std::string(to));
  auto found = converters_.find(key);
  if (found == converters_.end()) {
    iconv_t opened = iconv_open(key.second.c_str(), key.first.c_str());
    found = converters_.emplace(key, opened == reinterpret_cast<iconv_t>(-1) ? kNoConverter : opened).first;
  }
  if (found->second == kNoConverter) return std::nullopt;
  iconv_t converter = AsIconv(found->second);
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string converted(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* out = converted.data();
  std::size_t outLeft = converted.size();
  if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
    return std::nullopt;
  if (iconv(converter, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
  converted.resize(converted.size() - outLeft);
  return converted;
}

}  // namespace vorn
