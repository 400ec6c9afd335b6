// Standard output and standard error of Windows, as the sink of the shared buffer; on a console both show
// their text by the character, with control bytes shown as "?".
#pragma once

#include <windows.h>

#include "platform/buffered_output.h"
#include "platform/win32/console_text.h"

namespace vorn {

class Win32OutputSink : public OutputSink {
 public:
  Win32OutputSink();
  ~Win32OutputSink() override;
  Win32OutputSink(const Win32OutputSink&) = delete;
  Win32OutputSink& operator=(const Win32OutputSink&) = delete;

  bool IsCharacterDevice() override;
  bool Deliver(char* bytes, std::size_t count) override;
  bool DeliversInBackground() override;
  void WriteError(std::string_view bytes) override;

 private:
  HANDLE output_;
  HANDLE error_;
  bool outputIsConsole_;
  bool errorIsConsole_;
  ConsoleText outputText_;
  ConsoleText errorText_;
};

}  // namespace vorn
