// Runs the built vorn under a real pseudo-terminal (80 x 25 unless a test asks otherwise), types keys into it and reads what the
// terminal receives, so that what only a terminal shows can be tested as a person meets it.
#pragma once

#include <termios.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn::testing {

struct PtyOptions {
  std::vector<std::string> arguments;  // for vorn, or for /bin/sh -c when `shellCommand` is set
  std::string directory = ".";
  std::string outputPath;  // when set, standard output goes to this file instead of the terminal
  bool closeOutput = false;  // run with standard output closed, as >&- does
  std::string shellCommand;  // run this with `shell` -c instead of vorn ($VORN names the binary)
  std::string shell = "/bin/sh";
  std::vector<std::pair<std::string, std::string>> environment;  // set in the child, LANG and LC_ALL say
  unsigned short rows = 25;     // 0 and 0: a terminal that does not know its size
  unsigned short columns = 80;
};

class PtySession {
 public:
  // Empty when no pseudo-terminal can be had here.
  static std::optional<PtySession> Start(const PtyOptions& options);
  PtySession(PtySession&& other) noexcept;
  ~PtySession();

  void Type(const std::string& keys);
  // Reads until the terminal has received `text` (after `from`), or the time runs out; answers whether it came.
  bool WaitFor(const std::string& text, std::size_t from = 0, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Reads whatever arrives within `span`.
  void ReadFor(std::chrono::milliseconds span);
  // Waits for the program to end; answers its exit status, or 128 + the signal that ended it, or -1 on a
  // time-out (the program is then killed).
  int WaitExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
  void Signal(int signalNumber);
  // The terminal's mode as the program sees it.
  struct termios Mode() const;

  // Everything the terminal received, as sent.
  const std::string& Received() const { return received_; }
  // The same with carriage returns dropped, so lines end in "\n" alone.
  std::string Lines() const;

 private:
  PtySession() = default;
  bool ReadSome(std::chrono::milliseconds wait);
  pid_t child_ = -1;
  int master_ = -1;
  int slave_ = -1;  // held open by the test to read the terminal's mode
  int exitStatus_ = -1;
  bool exited_ = false;
  std::string received_;
};

// True when `a` and `b` are the same terminal mode.
bool SameMode(const struct termios& a, const struct termios& b);

}  // namespace vorn::testing
