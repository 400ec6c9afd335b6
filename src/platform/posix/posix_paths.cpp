// Case-blind path resolution: an exact name first, then the first entry, in byte order, equal but for case.
#include "platform/posix/posix_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "text/name_pattern.h"

namespace vorn {

std::vector<std::string> SortedEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string ResolvePathCaseBlind(std::string_view path) {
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
      for (const std::string& entry : SortedEntries(resolved)) {
        if (EqualsCaseBlind(entry, component)) {
          component = entry;
          break;
        }
      }
    }
    resolved += component;
    if (end < path.size()) resolved += '/';
  }
  return resolved;
}

}  // namespace vorn
