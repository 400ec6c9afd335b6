// Dependencies run one way: platform interfaces, then text and byte helpers, file formats, reports and the
// app. A file may include its own folder and the folders below it; only main picks a system's platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace vorn {
namespace {

// The rank of each folder of src/; a file may include only folders of a rank up to its own.
const std::map<std::string, int> kRanks = {
    {"platform", 0}, {"text", 1}, {"bytes", 2}, {"formats", 3}, {"reports", 4}, {"app", 5},
};

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

TEST(Layers, IncludesPointDownwardOnly) {
  const std::filesystem::path source = std::filesystem::path(VORN_SOURCE_DIR) / "src";
  const std::regex include("^#include \"([^\"]+)\"");
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    std::string file = std::filesystem::relative(entry.path(), source).generic_string();
    bool isSystem = file.starts_with("platform/posix/") || file.starts_with("platform/win32/");
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      std::string included = match[1];
      ++checked;
      for (std::string_view system : {"platform/posix/", "platform/win32/"}) {
        if (!included.starts_with(system)) continue;
        EXPECT_TRUE(file.starts_with(system) || file == "app/main.cpp") << file << " includes " << included;
      }
      if (included.starts_with("platform/posix/") || included.starts_with("platform/win32/")) continue;
      // A system's platform implements the interfaces with the text helpers, and nothing else.
      int allowed = isSystem ? kRanks.at("text") : kRanks.at(TopFolder(file));
      ASSERT_TRUE(kRanks.count(TopFolder(included))) << file << " includes " << included;
      EXPECT_LE(kRanks.at(TopFolder(included)), allowed) << file << " includes " << included;
    }
  }
  EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace vorn
