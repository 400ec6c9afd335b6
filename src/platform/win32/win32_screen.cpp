// Screen writes, the cursor and key waits on a Windows console. A key without a character (a cursor or
// function key) answers with its PC scan code, which the console reports for every key.
#include "platform/win32/win32_screen.h"

#include <string>

#include "platform/win32/console_restore.h"
#include "text/terminal_text.h"

namespace vorn {
namespace {

bool IsModifierKey(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
    case VK_LWIN: case VK_RWIN: case VK_APPS:
      return true;
    default:
      return false;
  }
}

// The first byte of a character's UTF-8 form, as a key wait on a terminal answers for a non-ASCII key.
int KeyOfCharacter(wchar_t character) {
  if (character < 0x80) return character;
  if (character < 0x800) return 0xC0 | (character >> 6);
  if (character >= 0xD800 && character < 0xDC00) return 0xF0;  // the first half of a pair: beyond U+FFFF
  return 0xE0 | (character >> 12);
}

int ConsoleKey(HANDLE input) {
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(input, &record, 1, &got) || got == 0) return kEndOfInput;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (key.uChar.UnicodeChar != 0) return KeyOfCharacter(key.uChar.UnicodeChar);
    if (!IsModifierKey(key.wVirtualKeyCode) && key.wVirtualScanCode != 0) return key.wVirtualScanCode;
  }
}

// One byte from redirected input (a UTF-8 character read whole); kEndOfInput at its end.
int InputByteKey(HANDLE input) {
  unsigned char byte = 0;
  DWORD got = 0;
  if (!ReadFile(input, &byte, 1, &got, nullptr) || got == 0) return kEndOfInput;
  int continuation = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  for (int i = 0; i < continuation; ++i) {
    unsigned char next = 0;
    if (!ReadFile(input, &next, 1, &got, nullptr) || got == 0) break;
  }
  return byte;
}

TerminalSize WindowSize(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!IsConsole(console) || !GetConsoleScreenBufferInfo(console, &info)) return {};
  int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  int columns = info.srWindow.Right - info.srWindow.Left + 1;
  if (rows <= 0 || columns <= 0) return {};
  return {rows, columns};
}

}  // namespace

Win32Screen::Win32Screen(ReportOutput& output)
    : output_(output),
      screen_(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr)),
      screenText_(nullptr) {
  if (screen_ != INVALID_HANDLE_VALUE) {
    ownsScreen_ = true;
  } else {
    screen_ = GetStdHandle(STD_ERROR_HANDLE);
  }
  screenIsConsole_ = IsConsole(screen_);
  screenText_ = ConsoleText(screen_);
  WatchConsole(screenIsConsole_ ? screen_ : nullptr);
}

void Win32Screen::Restore() {
  output_.FlushAside();
  RestoreConsole();
}

Win32Screen::~Win32Screen() {
  output_.FlushAside();
  if (screenIsConsole_) screenText_.Finish();
  RestoreConsole();
  ForgetConsole();
  if (ownsScreen_) CloseHandle(screen_);
}

void Win32Screen::ScreenWrite(std::string_view text) {
  output_.FlushAside();
  if (!screenIsConsole_) {
    WriteAllBytes(screen_, text);
    return;
  }
  std::string shown(text);
  MakeSafeForTerminal(shown.data(), shown.size());
  screenText_.Write(shown);
}

// As the system's own "cls": the whole buffer blanked in its current colours, the cursor at the top left.
void Win32Screen::ClearScreen() {
  output_.FlushAside();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!screenIsConsole_ || !GetConsoleScreenBufferInfo(screen_, &info)) return;
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  COORD home = {0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterW(screen_, L' ', cells, home, &done);
  FillConsoleOutputAttribute(screen_, info.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(screen_, home);
}

void Win32Screen::ShowCursor() {
  output_.FlushAside();
  if (!screenIsConsole_) return;
  SetCursorVisible(screen_, true);
  NoteCursorHidden(false);
}

void Win32Screen::HideCursor() {
  output_.FlushAside();
  if (!screenIsConsole_) return;
  NoteCursorHidden(true);
  SetCursorVisible(screen_, false);
}

TerminalSize Win32Screen::Size() {
  TerminalSize size = WindowSize(GetStdHandle(STD_OUTPUT_HANDLE));
  return size.rows > 0 ? size : WindowSize(screen_);
}

// Windows has no stop and continue of a console program: the prompt stays where it was shown.
int Win32Screen::WaitKey(std::string_view) {
  output_.FlushAside();
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return kEndOfInput;
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) return InputByteKey(input);
  BeginKeyMode(input);
  int key = ConsoleKey(input);
  EndKeyMode();
  return key;
}

}  // namespace vorn
