// The screen of the POSIX platform: the controlling terminal (or standard error when there is none), the
// cursor, and single keystrokes from standard input, with the terminal put back whatever ends the run.
#pragma once

#include <string>

#include "platform/report_output.h"
#include "platform/screen.h"

namespace vorn {

class PosixScreen : public Screen {
 public:
  // `output` is flushed before anything reaches the screen.
  explicit PosixScreen(ReportOutput& output);
  ~PosixScreen() override;
  PosixScreen(const PosixScreen&) = delete;
  PosixScreen& operator=(const PosixScreen&) = delete;

  void ScreenWrite(std::string_view text) override;
  void ClearScreen() override;
  void ShowCursor() override;
  void Restore() override;
  void HideCursor() override;
  TerminalSize Size() override;
  bool IsTerminal() override { return screenIsTerminal_; }
  int WaitKey(std::string_view prompt) override;

 private:
  void WriteToScreen(std::string_view bytes, bool makeSafe);

  ReportOutput& output_;
  int screenFd_ = 2;
  bool screenIsTerminal_ = false;
  bool ownsScreenFd_ = false;
};

}  // namespace vorn
