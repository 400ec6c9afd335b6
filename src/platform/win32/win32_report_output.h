// Standard output through a buffer of kMaxReserve bytes, and standard error; on a console both show their
// text by the character, with control bytes shown as "?".
#pragma once

#include <windows.h>

#include <memory>

#include "platform/report_output.h"
#include "platform/win32/console_text.h"

namespace vorn {

class Win32ReportOutput : public ReportOutput {
 public:
  Win32ReportOutput();
  ~Win32ReportOutput() override;
  Win32ReportOutput(const Win32ReportOutput&) = delete;
  Win32ReportOutput& operator=(const Win32ReportOutput&) = delete;

  bool IsCharacterDevice() override;
  bool Write(std::string_view bytes) override;
  bool Flush() override;
  std::span<char> Reserve(std::size_t atLeast) override;
  bool Commit(std::size_t count) override;
  void WriteError(std::string_view bytes) override;

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool reserveFailed_ = false;
  HANDLE output_;
  HANDLE error_;
  bool outputIsConsole_;
  bool errorIsConsole_;
  ConsoleText outputText_;
  ConsoleText errorText_;
};

}  // namespace vorn
