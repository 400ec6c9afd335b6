// libFuzzer's entry for one target, compiled once for each with VORN_FUZZ_TARGET naming its function: a
// broken property aborts, so the fuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

#ifndef VORN_FUZZ_TARGET
#error "the build names the target as VORN_FUZZ_TARGET"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string broken = vorn::fuzzing::VORN_FUZZ_TARGET({data, size});
  if (!broken.empty()) {
    std::fprintf(stderr, "%s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
