// VORN's entry: the real platform, one run, its exit status.
#include "app/run.h"
#include "app/run_loop.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  vorn::PosixPlatform platform(argc, argv);
  vorn::Run run(platform);
  return vorn::RunProgram(run);
}
