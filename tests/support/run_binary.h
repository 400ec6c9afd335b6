// Runs the built vorn as a child process, without a controlling terminal, and captures what it writes. A run
// that a signal ended fails the calling test.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vorn::testing {

struct BinaryResult {
  int exitStatus = -1;  // -1 when killed by a signal
  int signal = 0;
  std::string output;
  std::string error;
};

struct BinaryRun {
  std::vector<std::string> arguments;
  std::string directory = ".";
  std::string input;                     // standard input
  std::string outputPath;                // when set, standard output goes to this file instead of a pipe
  bool errorsToOutput = false;           // standard error shares standard output's file, as 2>&1 does
  std::string inputPath;                 // when set, standard input is this path (a directory, say)
  bool closeInput = false;               // run with standard input closed, as <&- does
  long fileSizeLimit = -1;               // when 0 or more, the RLIMIT_FSIZE of the run, as ulimit -f sets it
  long addressSpaceLimit = -1;           // when 0 or more, the RLIMIT_AS of the run in bytes, as ulimit -v
  bool oneProcessor = false;             // run on the first processor allowed only, as taskset -c does (Linux)
};

BinaryResult RunBinary(const BinaryRun& run);

// A command line run by the shell: its exit status (-1 when a signal ended it) and its standard output.
std::pair<int, std::string> RunShell(const std::string& command);
// A word for the shell, in single quotes (a quote inside written '\'').
std::string ShellQuoted(const std::string& word);

// Runs one of the tests' python checkers (tests/e2e/SCRIPT) with the arguments, each quoted, by the python
// of VORN_PYTHON (else /usr/bin/python3), its output shown as the test's. The checker's exit status, and 77
// when the module it needs, or python itself, is missing: the test skips then.
int RunPythonCheck(const std::string& script, const std::vector<std::string>& arguments);

// A fresh, empty directory for one test, removed with everything in it when the object goes.
struct TempDirectory {
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const;
  std::string path;
};

std::string ReadWholeFile(const std::string& path);

}  // namespace vorn::testing
