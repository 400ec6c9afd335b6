// Case-blind path resolution: an exact name first, then the first entry, in byte order, equal but for case.
#include "platform/posix/posix_paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "text/name_pattern.h"

namespace vorn {

DirectoryIndex::DirectoryIndex(const std::string& directory) {
  ForEachEntry(directory, [this](std::string_view name, int) {
    order_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    bytes_.append(name);
    bytes_.push_back('\0');
  });
  const char* bytes = bytes_.data();
  std::sort(order_.begin(), order_.end(), [bytes](std::uint32_t a, std::uint32_t b) {
    int folded = CompareCaseBlind(bytes + a, bytes + b);
    return folded != 0 ? folded < 0 : std::strcmp(bytes + a, bytes + b) < 0;
  });
}

std::vector<std::string> DirectoryIndex::CaseVariants(std::string_view name) const {
  const char* bytes = bytes_.data();
  auto first = std::lower_bound(order_.begin(), order_.end(), name, [bytes](std::uint32_t entry, std::string_view key) {
    return CompareCaseBlind(bytes + entry, key) < 0;
  });
  std::vector<std::string> variants;
  for (auto at = first; at != order_.end() && EqualsCaseBlind(bytes + *at, name); ++at) variants.emplace_back(bytes + *at);
  return variants;
}

const DirectoryIndex& PathResolver::IndexOf(const std::string& directory) {
  std::string key = directory;
  if (key.size() > 1 && key.back() == '/') key.pop_back();
  auto found = indexes_.find(key);
  if (found == indexes_.end()) found = indexes_.emplace(key, DirectoryIndex(key)).first;
  return found->second;
}

std::string PathResolver::Resolve(std::string_view path) {
  std::string resolved;
  std::size_t position = 0;
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
    resolved.push_back('/');
    position = 1;
  }
  while (position <= path.size()) {
    std::size_t end = path.find_first_of("/\\", position);
    if (end == std::string_view::npos) end = path.size();
    std::string component(path.substr(position, end - position));
    position = end + 1;
    if (component.empty()) {
      if (end == path.size()) break;
      continue;
    }
    std::string exact = resolved + component;
    struct stat info {};
    if (component != "." && component != ".." && lstat(exact.c_str(), &info) != 0) {
      std::vector<std::string> variants = IndexOf(resolved).CaseVariants(component);
      if (!variants.empty()) component = variants.front();
    }
    resolved += component;
    if (end < path.size()) resolved += '/';
  }
  return resolved;
}

}  // namespace vorn
