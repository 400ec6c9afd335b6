// forkpty gives the child a terminal of its own as controlling terminal, standard input and output.
#include "terminal/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vorn::testing {

std::optional<PtySession> PtySession::Start(const PtyOptions& options) {
  struct winsize size {};
  size.ws_row = options.rows;
  size.ws_col = options.columns;
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return std::nullopt;
  if (child == 0) {
    if (chdir(options.directory.c_str()) != 0) _exit(126);
    if (!options.outputPath.empty()) {
      int out = open(options.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0) _exit(126);
      dup2(out, 1);
      close(out);
    }
    if (options.closeOutput) close(1);
    setenv("VORN", VORN_BINARY, 1);
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<std::string> words;
    if (options.shellCommand.empty()) {
      words.push_back(VORN_BINARY);
      words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    } else {
      words = {options.shell, "-c", options.shellCommand};
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  PtySession session;
  session.child_ = child;
  session.master_ = master;
  const char* slaveName = ptsname(master);
  session.slave_ = slaveName == nullptr ? -1 : open(slaveName, O_RDWR | O_NOCTTY);
  return session;
}

PtySession::PtySession(PtySession&& other) noexcept
    : child_(other.child_), master_(other.master_), slave_(other.slave_), exitStatus_(other.exitStatus_),
      exited_(other.exited_), received_(std::move(other.received_)) {
  other.child_ = -1;
  other.master_ = -1;
  other.slave_ = -1;
}

PtySession::~PtySession() {
  if (child_ > 0 && !exited_) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

bool PtySession::ReadSome(std::chrono::milliseconds wait) {
  struct pollfd ready {master_, POLLIN, 0};
  if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
  char buffer[4096];
  ssize_t got = read(master_, buffer, sizeof buffer);
  if (got <= 0) return false;
  received_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

void PtySession::Type(const std::string& keys) {
  if (!keys.empty() && write(master_, keys.data(), keys.size()) < 0) std::abort();
}

bool PtySession::WaitFor(const std::string& text, std::size_t from, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (received_.find(text, from) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    ReadSome(std::min(left, std::chrono::milliseconds(100)));
  }
  return true;
}

void PtySession::ReadFor(std::chrono::milliseconds span) {
  auto deadline = std::chrono::steady_clock::now() + span;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    ReadSome(left);
  }
}

int PtySession::WaitExit(std::chrono::milliseconds limit) {
  if (exited_) return exitStatus_;
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) {
      exited_ = true;
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      ReadFor(std::chrono::milliseconds(50));
      return exitStatus_;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
      exited_ = true;
      return -1;
    }
    ReadSome(std::chrono::milliseconds(20));
  }
}

void PtySession::Signal(int signalNumber) { kill(child_, signalNumber); }

struct termios PtySession::Mode() const {
  struct termios mode {};
  tcgetattr(slave_ >= 0 ? slave_ : master_, &mode);
  return mode;
}

std::string PtySession::Lines() const {
  std::string lines;
  for (char c : received_)
    if (c != '\r') lines += c;
  return lines;
}

bool SameMode(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace vorn::testing
