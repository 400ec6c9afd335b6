// fork and exec with the child in a session of its own, so it has no controlling terminal: its screen text
// then goes to standard error, where the test can read it.
#include "support/run_binary.h"

#include <cstdio>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorn::testing {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string ReadWholeFile(const std::string& path) { return Slurp(path); }

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorn-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
  for (auto& entry : std::filesystem::recursive_directory_iterator(path, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path, ignored);
}

std::string TempDirectory::Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
  std::string full = path + "/" + name;
  std::ofstream out(full, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return full;
}

BinaryResult RunBinary(const BinaryRun& run) {
  TempDirectory scratch;
  std::string inputPath = scratch.path + "/stdin";
  std::string outputPath = run.outputPath.empty() ? scratch.path + "/stdout" : run.outputPath;
  std::string errorPath = scratch.path + "/stderr";
  { std::ofstream(inputPath, std::ios::binary) << run.input; }

  pid_t child = fork();
  if (child == 0) {
    setsid();
    int in = open(run.inputPath.empty() ? inputPath.c_str() : run.inputPath.c_str(), O_RDONLY);
    int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(run.errorsToOutput ? out : err, 2);
    if (run.closeInput) close(0);
    if (run.addressSpaceLimit >= 0) {
      struct rlimit limit {static_cast<rlim_t>(run.addressSpaceLimit), static_cast<rlim_t>(run.addressSpaceLimit)};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (run.fileSizeLimit >= 0) {
      struct rlimit limit {static_cast<rlim_t>(run.fileSizeLimit), static_cast<rlim_t>(run.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
#if defined(__linux__)
    if (run.oneProcessor) {
      cpu_set_t allowed;
      if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) _exit(126);
      int first = 0;
      while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed)) ++first;
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(first, &one);
      if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(126);
    }
#endif
    if (chdir(run.directory.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    std::string program = VORN_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> arguments = run.arguments;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  BinaryResult result;
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
    ADD_FAILURE() << "vorn ended by signal " << result.signal << " (" << strsignal(result.signal) << ")";
  }
  if (outputPath.rfind("/dev/", 0) != 0) result.output = Slurp(outputPath);
  result.error = Slurp(errorPath);
  return result;
}

std::pair<int, std::string> RunShell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, {}};
  char buffer[4096];
  while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

int RunPythonCheck(const std::string& script, const std::vector<std::string>& arguments) {
  const char* python = std::getenv("VORN_PYTHON") != nullptr ? std::getenv("VORN_PYTHON") : "/usr/bin/python3";
  std::string command = ShellQuoted(python) + " " + ShellQuoted(std::string(VORN_SOURCE_DIR) + "/tests/e2e/" + script);
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  int status = std::system(command.c_str());
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 127 ? 77 : WEXITSTATUS(status);
}

std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace vorn::testing
