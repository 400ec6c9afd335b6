// Screen writes, the cursor and key waits on a POSIX terminal. An escape sequence or a UTF-8 character is
// read whole, so one keystroke answers one question.
#include "platform/posix/posix_screen.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/posix/key_sequences.h"
#include "platform/posix/terminal_restore.h"
#include "text/terminal_text.h"

namespace vorn {
namespace {

constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kClearScreen[] = "\x1b[H\x1b[2J";

// One byte of standard input; -1 at the end of input, -2 when `timeoutMilliseconds` (>= 0) ran out first.
int ReadKeyByte(int timeoutMilliseconds) {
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

}  // namespace

PosixScreen::PosixScreen(ReportOutput& output) : output_(output) {
  int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty >= 0) {
    screenFd_ = tty;
    ownsScreenFd_ = true;
  }
  screenIsTerminal_ = isatty(screenFd_) == 1;
  WatchTerminal(screenIsTerminal_ ? screenFd_ : -1);
}

void PosixScreen::Restore() {
  output_.FlushAside();
  RestoreTerminal();
}

PosixScreen::~PosixScreen() {
  output_.FlushAside();
  RestoreTerminal();
  ForgetTerminal();
  if (ownsScreenFd_) close(screenFd_);
}

void PosixScreen::WriteToScreen(std::string_view bytes, bool makeSafe) {
  std::string text(bytes);
  if (makeSafe && screenIsTerminal_) MakeSafeForTerminal(text.data(), text.size());
  WriteAllRaw(screenFd_, text.data(), text.size());
}

void PosixScreen::ScreenWrite(std::string_view text) {
  output_.FlushAside();
  WriteToScreen(text, true);
}

void PosixScreen::ClearScreen() {
  output_.FlushAside();
  if (screenIsTerminal_) WriteToScreen(kClearScreen, false);
}

void PosixScreen::ShowCursor() {
  output_.FlushAside();
  if (!screenIsTerminal_) return;
  WriteToScreen(kShowCursor, false);
  NoteCursorHidden(false);
}

void PosixScreen::HideCursor() {
  output_.FlushAside();
  if (!screenIsTerminal_) return;
  NoteCursorHidden(true);
  WriteToScreen(kHideCursor, false);
}

TerminalSize PosixScreen::Size() {
  for (int fd : {1, screenFd_}) {
    struct winsize size {};
    if (isatty(fd) == 1 && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      return {size.ws_row, size.ws_col};
  }
  return {};
}

int PosixScreen::WaitKey(std::string_view prompt) {
  output_.FlushAside();
  BeginKeyMode(prompt);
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
