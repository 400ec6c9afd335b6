// The screen and the keyboard: console messages, the cursor, and single keystrokes. Every call flushes the
// report output first, so report text and screen text keep their order.
#pragma once

#include <string_view>

namespace vorn {

// WaitKey's answer at the end of input: no letter, so every question takes it as "any other key".
constexpr int kEndOfInput = 0;

// Rows and columns of the terminal; 0 where they cannot be known.
struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

class Screen {
 public:
  virtual ~Screen() = default;

  // The controlling terminal, or standard error when there is none.
  virtual void ScreenWrite(std::string_view text) = 0;
  virtual void ClearScreen() = 0;
  virtual void ShowCursor() = 0;
  virtual void HideCursor() = 0;
  // Puts the terminal back as the run found it (key mode, cursor), as the end of the run does; for a run
  // cut short. Safe to call more than once.
  virtual void Restore() = 0;
  // True when the screen is a terminal (and not standard error sent to a file).
  virtual bool IsTerminal() = 0;
  // The size of the terminal standard output goes to, else of the screen's terminal.
  virtual TerminalSize Size() = 0;

  // One keystroke, without echo: its character, the PC scan code for a cursor or function key, kEndOfInput
  // when input has ended. `prompt` is the question the key answers, already shown: where the run can be
  // stopped and continued (Ctrl-Z, then fg), it is shown again on a line of its own.
  virtual int WaitKey(std::string_view prompt) = 0;
};

}  // namespace vorn
