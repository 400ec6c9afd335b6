// Console text by the character: UTF-8 decoded by the system, invalid bytes shown as U+FFFD.
#include "platform/win32/console_text.h"

#include "platform/win32/wide_text.h"

namespace vorn {
namespace {

// How many bytes at the end of `text` begin a UTF-8 character that is not complete yet.
std::size_t IncompleteTail(std::string_view text) {
  std::size_t back = 0;
  while (back < text.size() && back < 3 && (static_cast<unsigned char>(text[text.size() - 1 - back]) & 0xC0) == 0x80)
    ++back;
  if (back == text.size()) return 0;
  unsigned char lead = static_cast<unsigned char>(text[text.size() - 1 - back]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return length > back + 1 ? back + 1 : 0;
}

}  // namespace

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

bool ConsoleText::Write(std::string_view utf8) {
  std::string text = carry_ + std::string(utf8);
  std::size_t tail = IncompleteTail(text);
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
