// The standard-output buffer of the POSIX platform: one write per buffer load, retried on EINTR and on
// short writes.
#include "platform/posix/posix_report_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/posix/terminal_restore.h"
#include "text/terminal_text.h"

namespace vorn {

PosixReportOutput::PosixReportOutput(bool closed)
    : buffer_(std::make_unique<char[]>(kMaxReserve)), isTerminal_(isatty(1) == 1), closed_(closed) {}

PosixReportOutput::~PosixReportOutput() { Flush(); }

bool PosixReportOutput::IsCharacterDevice() {
  if (closed_) return false;  // neither cut nor paged: nobody would see it
  struct stat info {};
  return fstat(1, &info) == 0 && S_ISCHR(info.st_mode);
}

bool PosixReportOutput::Flush() {
  if (used_ == 0) return true;
  if (isTerminal_) MakeSafeForTerminal(buffer_.get(), used_);
  bool complete = !closed_ && WriteAllRaw(1, buffer_.get(), used_);
  used_ = 0;
  return complete;
}

bool PosixReportOutput::Write(std::string_view bytes) {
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

std::span<char> PosixReportOutput::Reserve(std::size_t atLeast) {
  if (used_ + atLeast > kMaxReserve && !Flush()) reserveFailed_ = true;
  return {buffer_.get() + used_, kMaxReserve - used_};
}

bool PosixReportOutput::Commit(std::size_t count) {
  used_ += count;
  bool complete = !reserveFailed_;
  reserveFailed_ = false;
  return complete;
}

void PosixReportOutput::WriteError(std::string_view bytes) {
  Flush();
  std::string text(bytes);
  if (isatty(2) == 1) MakeSafeForTerminal(text.data(), text.size());
  WriteAllRaw(2, text.data(), text.size());
}

}  // namespace vorn
