// Writing to a Windows console or to a handle: a console takes UTF-16 (WriteConsoleW), so every character
// shows whatever the console's code page; anything else takes the bytes as they are.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vorn {

// True when `handle` is a console screen buffer (not a file, a pipe or NUL).
bool IsConsole(HANDLE handle);

// Writes all of `bytes` with WriteFile; false when the system took fewer.
bool WriteAllBytes(HANDLE handle, std::string_view bytes);

// UTF-8 text to one console. A character cut in two by a buffer's end is held back until the rest arrives.
class ConsoleText {
 public:
  explicit ConsoleText(HANDLE console) : console_(console) {}
  bool Write(std::string_view utf8);
  // Shows what is still held back (a character the text ended inside of) as a replacement character.
  void Finish();

 private:
  HANDLE console_;
  std::string carry_;
};

}  // namespace vorn
