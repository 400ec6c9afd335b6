// Key waits, the cursor and the screen of the POSIX platform, and the signal handlers that leave the
// terminal as it was found whatever ends the run.
#include "platform/posix_terminal.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/key_codes.h"
#include "platform/posix_platform.h"

namespace vorn {
namespace {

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

}  // namespace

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

void WatchTerminal(int screenFd) {
  gRestore.screenFd = screenFd;
  gRestore.keyFd = 0;
  InstallSignalHandlers();
}

void ForgetTerminal() { gRestore.screenFd = -1; }

void BeginKeyMode() {
  if (isatty(gRestore.keyFd) != 1 || tcgetattr(gRestore.keyFd, &gRestore.savedMode) != 0) return;
  struct termios keyMode = gRestore.savedMode;
  keyMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  gRestore.keyModeActive = 1;
  tcsetattr(gRestore.keyFd, TCSANOW, &keyMode);
}

void EndKeyMode() {
  if (!gRestore.keyModeActive) return;
  tcsetattr(gRestore.keyFd, TCSANOW, &gRestore.savedMode);
  gRestore.keyModeActive = 0;
}

void NoteCursorHidden(bool hidden) { gRestore.cursorHidden = hidden ? 1 : 0; }

void PosixPlatform::ClearScreen() {
  FlushStandardOutput();
  if (screenIsTerminal_) WriteToScreen(kClearScreen, false);
}

void PosixPlatform::ShowCursor() {
  FlushStandardOutput();
  if (!screenIsTerminal_) return;
  WriteToScreen(kShowCursor, false);
  NoteCursorHidden(false);
}

void PosixPlatform::HideCursor() {
  FlushStandardOutput();
  if (!screenIsTerminal_) return;
  NoteCursorHidden(true);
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
  BeginKeyMode();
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
  EndKeyMode();
  return key;
}

}  // namespace vorn
