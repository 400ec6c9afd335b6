// Replays every input kept for the fuzz targets (the seeds, and each input that ever broke a property) in the
// ordinary test run, so a fault found once stays found without clang or a fuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace vorn {
namespace {

using Target = std::string (*)(std::span<const std::uint8_t>);

void Replay(const char* folder, Target target) {
  const std::filesystem::path corpus = std::filesystem::path(VORN_SOURCE_DIR) / "tests/fuzz/corpus" / folder;
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(target(bytes), "") << entry.path().filename();
    ++replayed;
  }
  EXPECT_GT(replayed, 0) << folder;
}

TEST(FuzzCorpus, FileReports) { Replay("file_reports", fuzzing::FuzzFileReports); }
TEST(FuzzCorpus, WideFileReports) { Replay("wide_file_reports", fuzzing::FuzzWideFileReports); }
TEST(FuzzCorpus, Exports) { Replay("exports", fuzzing::FuzzExports); }
TEST(FuzzCorpus, CommandWords) { Replay("command_words", fuzzing::FuzzCommandWords); }
TEST(FuzzCorpus, KeysAndCharacters) { Replay("keys_and_characters", fuzzing::FuzzKeysAndCharacters); }

}  // namespace
}  // namespace vorn
