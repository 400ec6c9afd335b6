// POSIX implementation of the platform: arguments, the standard-output buffer, the screen route, and files.
// Key waits and the cursor are in posix_terminal.cpp, the directory search in posix_search.cpp.
#include "platform/posix_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/posix_terminal.h"
#include "platform/terminal_text.h"

namespace vorn {
namespace {

constexpr std::size_t kOutputBufferSize = kMaxReserve;

}  // namespace

PosixPlatform::PosixPlatform(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
  outputBuffer_ = std::make_unique<char[]>(kOutputBufferSize);
  outputIsTerminal_ = isatty(1) == 1;
  int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty >= 0) {
    screenFd_ = tty;
    ownsScreenFd_ = true;
  }
  screenIsTerminal_ = isatty(screenFd_) == 1;
  WatchTerminal(screenIsTerminal_ ? screenFd_ : -1);
}

PosixPlatform::~PosixPlatform() {
  FlushStandardOutput();
  RestoreTerminal();
  ForgetTerminal();
  if (ownsScreenFd_) close(screenFd_);
}

const std::vector<std::string>& PosixPlatform::Arguments() { return arguments_; }

bool PosixPlatform::StandardOutputIsCharacterDevice() {
  struct stat info {};
  return fstat(1, &info) == 0 && S_ISCHR(info.st_mode);
}

bool PosixPlatform::FlushStandardOutput() {
  if (outputUsed_ == 0) return true;
  if (outputIsTerminal_) MakeSafeForTerminal(outputBuffer_.get(), outputUsed_);
  const char* bytes = outputBuffer_.get();
  std::size_t left = outputUsed_;
  bool complete = true;
  while (left > 0) {
    ssize_t written = write(1, bytes, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      complete = false;
      break;
    }
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  outputUsed_ = 0;
  return complete;
}

bool PosixPlatform::WriteStandardOutput(std::string_view bytes) {
  bool complete = true;
  while (!bytes.empty()) {
    if (outputUsed_ == kOutputBufferSize) complete = FlushStandardOutput() && complete;
    std::size_t piece = std::min(bytes.size(), kOutputBufferSize - outputUsed_);
    std::memcpy(outputBuffer_.get() + outputUsed_, bytes.data(), piece);
    outputUsed_ += piece;
    bytes.remove_prefix(piece);
  }
  return complete;
}

char* PosixPlatform::ReserveStandardOutput(std::size_t count) {
  if (outputUsed_ + count > kOutputBufferSize && !FlushStandardOutput()) reserveFailed_ = true;
  return outputBuffer_.get() + outputUsed_;
}

bool PosixPlatform::CommitStandardOutput(std::size_t count) {
  outputUsed_ += count;
  bool complete = !reserveFailed_;
  reserveFailed_ = false;
  return complete;
}

void PosixPlatform::WriteStandardError(std::string_view bytes) {
  FlushStandardOutput();
  std::string text(bytes);
  if (isatty(2) == 1) MakeSafeForTerminal(text.data(), text.size());
  WriteAllRaw(2, text.data(), text.size());
}

void PosixPlatform::WriteToScreen(std::string_view bytes, bool makeSafe) {
  std::string text(bytes);
  if (makeSafe && screenIsTerminal_) MakeSafeForTerminal(text.data(), text.size());
  WriteAllRaw(screenFd_, text.data(), text.size());
}

void PosixPlatform::ScreenWrite(std::string_view text) {
  FlushStandardOutput();
  WriteToScreen(text, true);
}

FileHandle PosixPlatform::OpenFile(std::string_view path) {
  std::string resolved = ResolvePathCaseBlind(path);
  // Non-blocking, so that a FIFO that slipped past the search cannot hang the open.
  int fd = open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kNoFile;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return kNoFile;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::uint64_t PosixPlatform::FileSize(FileHandle file) {
  struct stat info {};
  if (fstat(file, &info) != 0 || info.st_size < 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

std::size_t PosixPlatform::ReadAt(FileHandle file, std::uint64_t offset, std::uint8_t* destination,
                                  std::size_t count) {
  std::size_t delivered = 0;
  while (delivered < count) {
    ssize_t got = pread(file, destination + delivered, count - delivered,
                        static_cast<off_t>(offset + delivered));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    delivered += static_cast<std::size_t>(got);
  }
  return delivered;
}

void PosixPlatform::CloseFile(FileHandle file) { close(file); }

}  // namespace vorn
