// Runs the whole program over a fake platform, as a test describes it.
#pragma once

#include <string>
#include <vector>

#include "support/fake_platform.h"

namespace vorn::testing {

struct FakeRunResult {
  int exitStatus = 0;
  std::string output;  // standard output
  std::string screen;
  std::string error;
};

// Runs with `arguments` (as typed: the program upper-cases them) on `platform`.
FakeRunResult RunFake(FakePlatform& platform, const std::vector<std::string>& arguments);

std::vector<std::uint8_t> AsBytes(std::string_view text);

}  // namespace vorn::testing
