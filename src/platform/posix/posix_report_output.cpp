// Standard output of the POSIX platform: one write per buffer load, retried on EINTR and on short writes.
#include "platform/posix/posix_report_output.h"

#include <errno.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <string>

#include "platform/posix/terminal_restore.h"
#include "text/terminal_text.h"

namespace vorn {

PosixReportOutput::PosixReportOutput(bool closed) : isTerminal_(isatty(1) == 1), closed_(closed) {}

PosixReportOutput::~PosixReportOutput() { Close(); }

bool PosixReportOutput::IsCharacterDevice() {
  if (closed_) return false;  // neither cut nor paged: nobody would see it
  struct stat info {};
  return fstat(1, &info) == 0 && S_ISCHR(info.st_mode);
}

// Into a file, writing beside the filling pays (a gigabyte dump in about two thirds of the time); into a
// pipe it was slower, as the reader on the other end paces both anyway. A terminal's text is made safe and
// written in step with the screen's.
bool PosixReportOutput::DeliversInBackground() {
  struct stat info {};
  return !closed_ && fstat(1, &info) == 0 && S_ISREG(info.st_mode);
}

bool PosixReportOutput::Deliver(char* bytes, std::size_t count) {
  if (isTerminal_) MakeSafeForTerminal(bytes, count);
  return !closed_ && WriteAllRaw(1, bytes, count);
}

// One writev for the lot, retried from where a short write stopped (a disk that filled, a size limit).
bool PosixReportOutput::DeliverAll(std::span<const Piece> pieces) {
  if (closed_) return false;
  constexpr std::size_t kMostPieces = 16;
  if (pieces.size() > kMostPieces) return BufferedOutput::DeliverAll(pieces);
  struct iovec vectors[kMostPieces];
  std::size_t count = 0;
  for (const Piece& piece : pieces) {
    if (piece.count > 0) vectors[count++] = {piece.bytes, piece.count};
  }
  struct iovec* next = vectors;
  while (count > 0) {
    ssize_t written = writev(1, next, static_cast<int>(count));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    auto left = static_cast<std::size_t>(written);
    while (count > 0 && left >= next->iov_len) {
      left -= next->iov_len;
      ++next;
      --count;
    }
    if (count > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + left;
      next->iov_len -= left;
    }
  }
  return true;
}

void PosixReportOutput::WriteError(std::string_view bytes) {
  Flush();
  std::string text(bytes);
  if (isatty(2) == 1) MakeSafeForTerminal(text.data(), text.size());
  WriteAllRaw(2, text.data(), text.size());
}

}  // namespace vorn
