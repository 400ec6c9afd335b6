// libFuzzer's entry for one target: a broken property aborts, so the fuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string broken = vorn::fuzzing::FuzzCommandWords({data, size});
  if (!broken.empty()) {
    std::fprintf(stderr, "command_words: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
