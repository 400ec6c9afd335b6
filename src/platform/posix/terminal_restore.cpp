// The signal handlers and key mode that leave the terminal as it was found whatever ends the run.
#include "platform/posix/terminal_restore.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>

namespace vorn {
namespace {

constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";

// What must be undone on the way out, by the normal path or by a signal.
struct TerminalRestore {
  volatile sig_atomic_t keyModeActive = 0;
  volatile sig_atomic_t cursorHidden = 0;
  int keyFd = 0;
  int screenFd = -1;
  struct termios savedMode {};
  struct termios keyMode {};
  // The prompt of the key wait going on, written again after a stop; copied in before the wait, so the
  // handler only reads it.
  char prompt[256] = {};
  volatile sig_atomic_t promptLength = 0;
};
TerminalRestore gRestore;

void OnFatalSignal(int signalNumber) {
  RestoreTerminal();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void OnStopSignal(int signalNumber);

void InstallHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

// Ctrl-Z: the terminal goes back as it was found, the run stops as it would by default, and when it is
// continued in the foreground a key wait that was going on takes up its key mode and hidden cursor again.
void OnStopSignal(int signalNumber) {
  int savedErrno = errno;
  bool wasInKeyMode = gRestore.keyModeActive != 0;
  bool wasHidden = gRestore.cursorHidden != 0;
  RestoreTerminal();
  signal(signalNumber, SIG_DFL);
  // The signal is blocked while its handler runs; unblocked, the raise stops the process here, until SIGCONT.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signalNumber);
  // The output may have a writing thread: a process-wide sigprocmask is unspecified there, the calling
  // thread's mask is what holds the signal back.
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  raise(signalNumber);
  InstallHandler(signalNumber, OnStopSignal);
  if (wasInKeyMode) {
    tcsetattr(gRestore.keyFd, TCSANOW, &gRestore.keyMode);
    gRestore.keyModeActive = 1;
  }
  if (wasHidden && gRestore.screenFd >= 0) {
    WriteAllRaw(gRestore.screenFd, kHideCursor, sizeof kHideCursor - 1);
    gRestore.cursorHidden = 1;
  }
  // The shell wrote its own lines meanwhile: the question is asked again where the cursor now is.
  if (wasInKeyMode && gRestore.screenFd >= 0 && gRestore.promptLength > 0) {
    WriteAllRaw(gRestore.screenFd, "\r", 1);
    WriteAllRaw(gRestore.screenFd, gRestore.prompt, static_cast<std::size_t>(gRestore.promptLength));
  }
  errno = savedErrno;
}

// A signal the caller set to be ignored (nohup, a background job) stays ignored. SIGPIPE is the exception:
// a reader that went away must end the run at once, not after the rest of a gigabyte table. SIGXFSZ is
// ignored, so that a file-size limit makes a write fail with EFBIG, which is told as any failed write is.
void InstallSignalHandlers() {
  for (int signalNumber : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGABRT, SIGTSTP}) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    if (signalNumber != SIGPIPE && current.sa_handler == SIG_IGN) continue;
    InstallHandler(signalNumber, signalNumber == SIGTSTP ? OnStopSignal : OnFatalSignal);
  }
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

bool WriteAllRaw(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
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

void BeginKeyMode(std::string_view prompt) {
  std::size_t length = std::min(prompt.size(), sizeof gRestore.prompt);
  std::copy_n(prompt.data(), length, gRestore.prompt);
  gRestore.promptLength = static_cast<sig_atomic_t>(length);
  if (isatty(gRestore.keyFd) != 1 || tcgetattr(gRestore.keyFd, &gRestore.savedMode) != 0) return;
  struct termios keyMode = gRestore.savedMode;
  keyMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  gRestore.keyMode = keyMode;
  gRestore.keyModeActive = 1;
  tcsetattr(gRestore.keyFd, TCSANOW, &keyMode);
}

void EndKeyMode() {
  gRestore.promptLength = 0;
  if (!gRestore.keyModeActive) return;
  tcsetattr(gRestore.keyFd, TCSANOW, &gRestore.savedMode);
  gRestore.keyModeActive = 0;
}

void NoteCursorHidden(bool hidden) { gRestore.cursorHidden = hidden ? 1 : 0; }

}  // namespace vorn
