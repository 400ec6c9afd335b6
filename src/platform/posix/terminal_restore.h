// The terminal state that a key wait or a hidden cursor changes, kept in one process-wide record because a
// signal handler must be able to put it back. Internal to the POSIX platform; nothing else is global.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorn {

// Remembers the screen (a terminal, or -1) and puts the terminal back on SIGINT, SIGQUIT, SIGTERM, SIGHUP,
// SIGPIPE and SIGABRT (a failed assertion, an exception nobody caught), which then end the run, and on
// SIGTSTP, which stops it until it is continued.
void WatchTerminal(int screenFd);
// Puts back the key mode and the cursor, as a signal would; safe to call more than once.
void RestoreTerminal();
void ForgetTerminal();

// Single keystrokes without echo on standard input, when it is a terminal, for the length of one key wait;
// `prompt` (kept up to 255 bytes) is shown again when the run is stopped during the wait and continued.
void BeginKeyMode(std::string_view prompt);
void EndKeyMode();
void NoteCursorHidden(bool hidden);

// Writes all of `bytes`, retrying on EINTR and short writes; false when the system refused some.
// Async-signal-safe.
bool WriteAllRaw(int fd, const char* bytes, std::size_t count);

}  // namespace vorn
