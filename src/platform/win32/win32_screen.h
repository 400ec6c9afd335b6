// The screen of the Windows platform: the console (CONOUT$, or standard error when the run has none), the
// cursor, and single keystrokes from the console's input or from standard input.
#pragma once

#include <windows.h>

#include "platform/report_output.h"
#include "platform/screen.h"
#include "platform/win32/console_text.h"

namespace vorn {

class Win32Screen : public Screen {
 public:
  // `output` is flushed before anything reaches the screen.
  explicit Win32Screen(ReportOutput& output);
  ~Win32Screen() override;
  Win32Screen(const Win32Screen&) = delete;
  Win32Screen& operator=(const Win32Screen&) = delete;

  void ScreenWrite(std::string_view text) override;
  void ClearScreen() override;
  void ShowCursor() override;
  void Restore() override;
  void HideCursor() override;
  TerminalSize Size() override;
  bool IsTerminal() override { return screenIsConsole_; }
  int WaitKey(std::string_view prompt) override;

 private:
  ReportOutput& output_;
  HANDLE screen_;
  bool ownsScreen_ = false;
  bool screenIsConsole_ = false;
  ConsoleText screenText_;
};

}  // namespace vorn
