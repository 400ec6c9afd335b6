// Standard output through the shared buffer, and standard error; on a console both show their text by the
// character, with control bytes shown as "?".
#pragma once

#include <windows.h>

#include "platform/buffered_output.h"
#include "platform/win32/console_text.h"

namespace vorn {

class Win32ReportOutput : public BufferedOutput {
 public:
  Win32ReportOutput();
  ~Win32ReportOutput() override;
  Win32ReportOutput(const Win32ReportOutput&) = delete;
  Win32ReportOutput& operator=(const Win32ReportOutput&) = delete;

  bool IsCharacterDevice() override;
  bool WriteError(std::string_view bytes) override;

 protected:
  bool Deliver(char* bytes, std::size_t count) override;
  bool DeliversInBackground() override;

 private:
  HANDLE output_;
  HANDLE error_;
  bool outputIsConsole_;
  bool errorIsConsole_;
  ConsoleText outputText_;
  ConsoleText errorText_;
};

}  // namespace vorn
