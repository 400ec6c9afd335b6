// Standard output of the Windows platform: one write per buffer load, or the console's own text.
#include "platform/win32/win32_report_output.h"

#include <string>

#include "text/terminal_text.h"

namespace vorn {

Win32OutputSink::Win32OutputSink()
    : output_(GetStdHandle(STD_OUTPUT_HANDLE)),
      error_(GetStdHandle(STD_ERROR_HANDLE)),
      outputIsConsole_(IsConsole(output_)),
      errorIsConsole_(IsConsole(error_)),
      outputText_(output_),
      errorText_(error_) {}

Win32OutputSink::~Win32OutputSink() {
  if (outputIsConsole_) outputText_.Finish();
  if (errorIsConsole_) errorText_.Finish();
}

// A console or NUL: as on other systems, NUL counts as the console too (paged, cut) though nobody sees it.
bool Win32OutputSink::IsCharacterDevice() {
  return output_ != nullptr && output_ != INVALID_HANDLE_VALUE && GetFileType(output_) == FILE_TYPE_CHAR;
}

// Into a file in the background, as on other systems; a pipe or the console (whose text is converted in
// order, a character cut by a buffer's end carried to the next) in place.
bool Win32OutputSink::DeliversInBackground() {
  return !outputIsConsole_ && output_ != nullptr && output_ != INVALID_HANDLE_VALUE && GetFileType(output_) == FILE_TYPE_DISK;
}

bool Win32OutputSink::Deliver(char* bytes, std::size_t count) {
  if (!outputIsConsole_) return WriteAllBytes(output_, std::string_view(bytes, count));
  MakeSafeForTerminal(bytes, count);
  return outputText_.Write(std::string_view(bytes, count));
}

void Win32OutputSink::WriteError(std::string_view bytes) {
  std::string text(bytes);
  if (errorIsConsole_) {
    MakeSafeForTerminal(text.data(), text.size());
    errorText_.Write(text);
  } else {
    WriteAllBytes(error_, text);
  }
}

}  // namespace vorn
