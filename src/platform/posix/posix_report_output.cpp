// Standard output of the POSIX platform: one write per buffer load, retried on EINTR and on short writes.
#include "platform/posix/posix_report_output.h"

#include <errno.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/posix/terminal_restore.h"
#include "text/terminal_text.h"

namespace vorn {

PosixOutputSink::PosixOutputSink(bool closed) : isTerminal_(isatty(1) == 1), closed_(closed) {}

bool PosixOutputSink::IsCharacterDevice() {
  if (closed_) return false;  // neither cut nor paged: nobody would see it
  struct stat info {};
  return fstat(1, &info) == 0 && S_ISCHR(info.st_mode);
}

// Into a file, writing beside the filling pays (a gigabyte dump in about two thirds of the time); into a
// pipe it was slower, as the reader on the other end paces both anyway. A terminal's text is made safe and
// written in step with the screen's.
bool PosixOutputSink::DeliversInBackground() {
  struct stat info {};
  return !closed_ && fstat(1, &info) == 0 && S_ISREG(info.st_mode);
}

bool PosixOutputSink::Deliver(char* bytes, std::size_t count) {
  if (isTerminal_) MakeSafeForTerminal(bytes, count);
  return !closed_ && WriteAllRaw(1, bytes, count);
}

// One writev for the lot; what a short write left (a disk that filled, a size limit) goes as single writes.
bool PosixOutputSink::DeliverAll(std::span<const Piece> pieces) {
  if (closed_) return false;
  constexpr std::size_t kMostPieces = 16;
  if (pieces.size() > kMostPieces) return OutputSink::DeliverAll(pieces);
  struct iovec vectors[kMostPieces];
  for (std::size_t i = 0; i < pieces.size(); ++i) vectors[i] = {pieces[i].bytes, pieces[i].count};
  ssize_t written;
  do {
    written = writev(1, vectors, static_cast<int>(pieces.size()));
  } while (written < 0 && errno == EINTR);
  if (written < 0) return false;
  auto done = static_cast<std::size_t>(written);
  for (const Piece& piece : pieces) {
    std::size_t skip = std::min(done, piece.count);
    done -= skip;
    if (skip < piece.count && !WriteAllRaw(1, piece.bytes + skip, piece.count - skip)) return false;
  }
  return true;
}

void PosixOutputSink::WriteError(std::string_view bytes) {
  std::string text(bytes);
  if (isatty(2) == 1) MakeSafeForTerminal(text.data(), text.size());
  WriteAllRaw(2, text.data(), text.size());
}

}  // namespace vorn
