// The control handler and key mode that leave the console as it was found whatever ends the run.
#include "platform/win32/console_restore.h"

namespace vorn {
namespace {

constexpr UINT kInterruptedStatus = 0xC000013A;  // STATUS_CONTROL_C_EXIT, what cmd shows for a Ctrl-C

struct ConsoleRestore {
  SRWLOCK lock = SRWLOCK_INIT;
  HANDLE screen = nullptr;
  HANDLE keyInput = nullptr;
  DWORD savedInputMode = 0;
  bool keyModeActive = false;
  bool cursorHidden = false;
  bool watching = false;
};
ConsoleRestore gRestore;

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  RestoreConsole();
  ExitProcess(kInterruptedStatus);
}

}  // namespace

void WatchConsole(HANDLE screen) {
  gRestore.screen = screen;
  gRestore.watching = true;
  SetConsoleCtrlHandler(OnControl, TRUE);
}

void RestoreConsole() {
  if (!gRestore.watching) return;
  AcquireSRWLockExclusive(&gRestore.lock);
  if (gRestore.keyModeActive) {
    SetConsoleMode(gRestore.keyInput, gRestore.savedInputMode);
    gRestore.keyModeActive = false;
  }
  if (gRestore.cursorHidden) {
    if (gRestore.screen != nullptr) SetCursorVisible(gRestore.screen, true);
    gRestore.cursorHidden = false;
  }
  ReleaseSRWLockExclusive(&gRestore.lock);
}

void ForgetConsole() {
  if (!gRestore.watching) return;
  SetConsoleCtrlHandler(OnControl, FALSE);
  gRestore.watching = false;
  gRestore.screen = nullptr;
}

// Ctrl-C stays a signal (processed input), so the handler sees it rather than the key wait.
void BeginKeyMode(HANDLE input) {
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) return;
  AcquireSRWLockExclusive(&gRestore.lock);
  gRestore.keyInput = input;
  gRestore.savedInputMode = mode;
  gRestore.keyModeActive = true;
  SetConsoleMode(input, (mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) | ENABLE_PROCESSED_INPUT);
  ReleaseSRWLockExclusive(&gRestore.lock);
}

void EndKeyMode() {
  AcquireSRWLockExclusive(&gRestore.lock);
  if (gRestore.keyModeActive) SetConsoleMode(gRestore.keyInput, gRestore.savedInputMode);
  gRestore.keyModeActive = false;
  ReleaseSRWLockExclusive(&gRestore.lock);
}

void SetCursorVisible(HANDLE screen, bool visible) {
  CONSOLE_CURSOR_INFO cursor;
  if (!GetConsoleCursorInfo(screen, &cursor)) return;
  cursor.bVisible = visible ? TRUE : FALSE;
  SetConsoleCursorInfo(screen, &cursor);
}

void NoteCursorHidden(bool hidden) {
  AcquireSRWLockExclusive(&gRestore.lock);
  gRestore.cursorHidden = hidden;
  ReleaseSRWLockExclusive(&gRestore.lock);
}

}  // namespace vorn
