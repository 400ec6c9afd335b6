// VORN's entry: the real platform, one run over the arguments, its exit status.
#include <string>
#include <vector>

#include "app/run.h"
#include "app/run_loop.h"
#include "platform/posix/posix_platform.h"

int main(int argc, char** argv) {
  vorn::PosixPlatform posix;
  vorn::Run run(posix.Interfaces(), std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  return vorn::RunProgram(run);
}
