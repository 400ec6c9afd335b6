// POSIX implementation of the platform. The terminal state that a key wait or a hidden cursor changes is kept
// in one process-wide record, because a signal handler must be able to put it back; nothing else is global.
#include "platform/posix_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/key_codes.h"
#include "platform/terminal_text.h"
#include "platform/wildcard.h"

namespace vorn {
namespace {

constexpr std::size_t kOutputBufferSize = kMaxReserve;
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kClearScreen[] = "\x1b[H\x1b[2J";

// What must be undone on the way out, by the normal path or by a signal.
struct TerminalRestore {
  volatile sig_atomic_t keyModeActive = 0;
  volatile sig_atomic_t cursorHidden = 0;
  int keyFd = 0;
  int screenFd = -1;
  struct termios savedMode {};
};
TerminalRestore gRestore;

void WriteAllRaw(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe: only tcsetattr, write and the re-raise.
void RestoreTerminal() {
  if (gRestore.keyModeActive) {
    tcsetattr(gRestore.keyFd, TCSANOW, &gRestore.savedMode);
    gRestore.keyModeActive = 0;
  }
  if (gRestore.cursorHidden && gRestore.screenFd >= 0) {
    WriteAllRaw(gRestore.screenFd, kShowCursor, sizeof kShowCursor - 1);
    gRestore.cursorHidden = 0;
  }
}

void OnFatalSignal(int signalNumber) {
  RestoreTerminal();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// A signal the caller set to be ignored (nohup, a background job) stays ignored. SIGPIPE is the exception:
// a reader that went away must end the run at once, not after the rest of a gigabyte table.
void InstallSignalHandlers() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    if (signalNumber != SIGPIPE && current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
  }
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> SortedEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string ResolvePathCaseBlind(std::string_view path) {
  std::string resolved;
  std::size_t position = 0;
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
    resolved.push_back('/');
    position = 1;
  }
  while (position <= path.size()) {
    std::size_t end = path.find_first_of("/\\", position);
    if (end == std::string_view::npos) end = path.size();
    std::string component(path.substr(position, end - position));
    position = end + 1;
    if (component.empty()) {
      if (end == path.size()) break;
      continue;
    }
    std::string exact = resolved + component;
    struct stat info {};
    if (component != "." && component != ".." && lstat(exact.c_str(), &info) != 0) {
      for (const std::string& entry : SortedEntries(resolved)) {
        if (EqualsCaseBlind(entry, component)) {
          component = entry;
          break;
        }
      }
    }
    resolved += component;
    if (end < path.size()) resolved += '/';
  }
  return resolved;
}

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
  gRestore.screenFd = screenIsTerminal_ ? screenFd_ : -1;
  gRestore.keyFd = 0;
  InstallSignalHandlers();
}

PosixPlatform::~PosixPlatform() {
  FlushStandardOutput();
  RestoreTerminal();
  gRestore.screenFd = -1;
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

void PosixPlatform::ClearScreen() {
  FlushStandardOutput();
  if (screenIsTerminal_) WriteToScreen(kClearScreen, false);
}

void PosixPlatform::ShowCursor() {
  FlushStandardOutput();
  if (!screenIsTerminal_) return;
  WriteToScreen(kShowCursor, false);
  gRestore.cursorHidden = 0;
}

void PosixPlatform::HideCursor() {
  FlushStandardOutput();
  if (!screenIsTerminal_) return;
  gRestore.cursorHidden = 1;
  WriteToScreen(kHideCursor, false);
}

// One byte of standard input; -1 at the end of input, -2 when `timeoutMilliseconds` (>= 0) ran out first.
int PosixPlatform::ReadKeyByte(int timeoutMilliseconds) {
  if (timeoutMilliseconds >= 0) {
    struct pollfd wait {0, POLLIN, 0};
    int ready;
    do ready = poll(&wait, 1, timeoutMilliseconds);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) return -2;
  }
  unsigned char byte = 0;
  for (;;) {
    ssize_t got = read(0, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    return -1;
  }
}

int PosixPlatform::WaitKey() {
  FlushStandardOutput();
  bool terminal = isatty(0) == 1;
  if (terminal && tcgetattr(0, &gRestore.savedMode) == 0) {
    struct termios keyMode = gRestore.savedMode;
    keyMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keyMode.c_cc[VMIN] = 1;
    keyMode.c_cc[VTIME] = 0;
    gRestore.keyModeActive = 1;
    tcsetattr(0, TCSANOW, &keyMode);
  }
  int key = kEndOfInput;
  int first = ReadKeyByte(-1);
  if (first == 27) {
    // The rest of an escape sequence arrives at once; a lone Escape key is followed by silence.
    std::string sequence(1, '\x1b');
    while (!SequenceComplete(sequence) && sequence.size() < 16) {
      int next = ReadKeyByte(50);
      if (next < 0) break;
      sequence += static_cast<char>(next);
    }
    key = ScanCodeOfSequence(sequence);
  } else if (first >= 0xC0) {
    // A UTF-8 character is one keystroke too: take its continuation bytes with it.
    int continuation = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1;
    for (int i = 0; i < continuation; ++i)
      if (ReadKeyByte(50) < 0) break;
    key = first;
  } else if (first >= 0) {
    key = first;
  }
  if (gRestore.keyModeActive) {
    tcsetattr(0, TCSANOW, &gRestore.savedMode);
    gRestore.keyModeActive = 0;
  }
  return key;
}

std::vector<std::string> PosixPlatform::FindFiles(std::string_view pattern) {
  std::size_t nameStart = NamePartStart(pattern);
  std::string directory = nameStart == 0 ? std::string() : ResolvePathCaseBlind(pattern.substr(0, nameStart));
  if (!directory.empty() && directory.back() != '/') directory += '/';
  std::string_view namePattern = pattern.substr(nameStart);
  std::vector<std::string> found;
  for (const std::string& name : SortedEntries(directory)) {
    if (name[0] == '.') continue;  // hidden
    if (!MatchesPattern(namePattern, name)) continue;
    if (IsRegularFile(directory + name)) found.push_back(name);
  }
  return found;
}

std::string PosixPlatform::CurrentDirectory() {
  std::vector<char> path(PATH_MAX + 1);
  if (getcwd(path.data(), path.size()) == nullptr) return ".";
  std::string text(path.data());
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text == "/" ? std::string() : text;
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
