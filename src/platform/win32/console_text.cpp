// Console text by the character: UTF-8 decoded by the system, invalid bytes shown as U+FFFD.
#include "platform/win32/console_text.h"

#include "platform/win32/wide_text.h"
#include "text/utf8.h"

namespace vorn {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool WriteAllBytes(HANDLE handle, std::string_view bytes) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  while (!bytes.empty()) {
    DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

void ConsoleText::Finish() {
  if (carry_.empty()) return;
  std::wstring replacement(1, L'\xFFFD');
  DWORD written = 0;
  WriteConsoleW(console_, replacement.data(), 1, &written, nullptr);
  carry_.clear();
}

bool ConsoleText::Write(std::string_view utf8) {
  std::string text = carry_ + std::string(utf8);
  std::size_t tail = IncompleteUtf8Tail(text);
  carry_ = text.substr(text.size() - tail);
  text.resize(text.size() - tail);
  std::wstring wide = WideFromUtf8(text);
  std::wstring_view left = wide;
  while (!left.empty()) {
    DWORD written = 0;
    DWORD piece = static_cast<DWORD>(std::min<std::size_t>(left.size(), 16 * 1024));
    if (!WriteConsoleW(console_, left.data(), piece, &written, nullptr) || written == 0) return false;
    left.remove_prefix(written);
  }
  return true;
}

}  // namespace vorn
