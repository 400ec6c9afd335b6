// VORN's entry: the real platform, one run over the arguments, its exit status.
#include <string>
#include <vector>

#include "app/run.h"
#include "app/run_loop.h"
#ifdef _WIN32
#include "platform/win32/win32_platform.h"
#else
#include "platform/posix/posix_platform.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // The wide command line: names outside the ANSI code page arrive whole, and no wildcard is expanded.
  (void)argc;
  (void)argv;
  vorn::Win32Platform system;
  vorn::Run run(system.Interfaces(), vorn::CommandLineArguments());
#else
  vorn::PosixPlatform system;
  vorn::Run run(system.Interfaces(), std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
#endif
  return vorn::RunProgram(run);
}
