// The console state that a key wait or a hidden cursor changes, kept in one process-wide record because the
// handler of Ctrl-C, Ctrl-Break and a closed window (which the system runs on a thread of its own) must be
// able to put it back. Internal to the Windows platform; nothing else is global.
#pragma once

#include <windows.h>

namespace vorn {

// Remembers the screen's console (or nullptr) and installs the handler, which puts the console back and
// ends the run as an interrupted program ends (status 0xC000013A).
void WatchConsole(HANDLE screen);
// Puts back the input mode and the cursor, as the handler would; safe to call more than once.
void RestoreConsole();
void ForgetConsole();

// Single keystrokes without line editing or echo on the console `input`, for the length of one key wait.
void BeginKeyMode(HANDLE input);
void EndKeyMode();
void NoteCursorHidden(bool hidden);

// Shows or hides the cursor of the console `screen`.
void SetCursorVisible(HANDLE screen, bool visible);

}  // namespace vorn
