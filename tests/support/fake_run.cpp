// The fake run uses the same run loop as the program.
#include "support/fake_run.h"

#include "app/run.h"
#include "app/run_loop.h"

namespace vorn::testing {

FakeRunResult RunFake(FakePlatform& platform, const std::vector<std::string>& arguments) {
  vorn::Run run(platform.Interfaces(), arguments);
  FakeRunResult result;
  result.exitStatus = RunProgram(run);
  result.output = platform.StandardOutput();
  result.screen = platform.screen;
  result.error = platform.standardError;
  return result;
}

std::vector<std::uint8_t> AsBytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace vorn::testing
