// The standard-output buffer of the Windows platform: one write per buffer load.
#include "platform/win32/win32_report_output.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "text/terminal_text.h"

namespace vorn {

Win32ReportOutput::Win32ReportOutput()
    : buffer_(std::make_unique<char[]>(kMaxReserve)),
      output_(GetStdHandle(STD_OUTPUT_HANDLE)),
      error_(GetStdHandle(STD_ERROR_HANDLE)),
      outputIsConsole_(IsConsole(output_)),
      errorIsConsole_(IsConsole(error_)),
      outputText_(output_),
      errorText_(error_) {}

Win32ReportOutput::~Win32ReportOutput() { Flush(); }

// A console or NUL: as on other systems, NUL counts as the console too (paged, cut) though nobody sees it.
bool Win32ReportOutput::IsCharacterDevice() {
  return output_ != nullptr && output_ != INVALID_HANDLE_VALUE && GetFileType(output_) == FILE_TYPE_CHAR;
}

bool Win32ReportOutput::Flush() {
  if (used_ == 0) return true;
  bool complete;
  if (outputIsConsole_) {
    MakeSafeForTerminal(buffer_.get(), used_);
    complete = outputText_.Write(std::string_view(buffer_.get(), used_));
  } else {
    complete = WriteAllBytes(output_, std::string_view(buffer_.get(), used_));
  }
  used_ = 0;
  return complete;
}

bool Win32ReportOutput::Write(std::string_view bytes) {
  bool complete = true;
  while (!bytes.empty()) {
    if (used_ == kMaxReserve) complete = Flush() && complete;
    std::size_t piece = std::min(bytes.size(), kMaxReserve - used_);
    std::memcpy(buffer_.get() + used_, bytes.data(), piece);
    used_ += piece;
    bytes.remove_prefix(piece);
  }
  return complete;
}

std::span<char> Win32ReportOutput::Reserve(std::size_t atLeast) {
  if (used_ + atLeast > kMaxReserve && !Flush()) reserveFailed_ = true;
  return {buffer_.get() + used_, kMaxReserve - used_};
}

bool Win32ReportOutput::Commit(std::size_t count) {
  used_ += count;
  bool complete = !reserveFailed_;
  reserveFailed_ = false;
  return complete;
}

void Win32ReportOutput::WriteError(std::string_view bytes) {
  Flush();
  std::string text(bytes);
  if (errorIsConsole_) {
    MakeSafeForTerminal(text.data(), text.size());
    errorText_.Write(text);
  } else {
    WriteAllBytes(error_, text);
  }
}

}  // namespace vorn
