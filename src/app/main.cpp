// VORN's entry: the real platform, one run over the arguments, its exit status.
#include <string>
#include <utility>
#include <vector>

#include "app/run.h"
#include "app/run_loop.h"
#ifdef _WIN32
#include "platform/win32/win32_platform.h"
#else
#include "platform/posix/posix_platform.h"
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
  vorn::Win32Platform system;
  // From the wide command line: names outside the ANSI code page arrive whole, and no wildcard is expanded.
  std::vector<std::string> arguments = vorn::CommandLineArguments();
#else
  vorn::PosixPlatform system;
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
  return vorn::RunProgramGuarded(system.Interfaces(), std::move(arguments));
}
