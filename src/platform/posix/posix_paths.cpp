// Case-blind path resolution: an exact name first, then the first entry, in byte order, equal but for case.
#include "platform/posix/posix_paths.h"

#include <sys/stat.h>

#include <algorithm>

#include "text/name_pattern.h"
#include "text/text.h"

namespace vorn {

DirectoryIndex::DirectoryIndex(const std::string& directory) {
  ForEachEntry(directory, [this](std::string_view name, int) { names_.emplace_back(name); });
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names_.size());
  for (std::string& name : names_) keyed.emplace_back(ToUpper(name), std::move(name));
  std::sort(keyed.begin(), keyed.end());
  names_.clear();
  for (auto& [folded, name] : keyed) names_.push_back(std::move(name));
}

std::vector<std::string> DirectoryIndex::CaseVariants(std::string_view name) const {
  std::string folded = ToUpper(name);
  auto first = std::lower_bound(names_.begin(), names_.end(), folded, [](const std::string& entry, const std::string& key) {
    return ToUpper(entry) < key;
  });
  std::vector<std::string> variants;
  for (auto at = first; at != names_.end() && EqualsCaseBlind(*at, name); ++at) variants.push_back(*at);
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
