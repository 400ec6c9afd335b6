// The directory search and path resolution of the POSIX platform: names matched case-blind component by
// component, an exact name first, and only regular files found.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/posix_platform.h"
#include "platform/wildcard.h"

namespace vorn {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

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

}  // namespace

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

std::vector<std::string> PosixPlatform::FindFiles(std::string_view pattern) {
  std::size_t nameStart = NamePartStart(pattern);
  std::string directory = nameStart == 0 ? std::string() : ResolvePathCaseBlind(pattern.substr(0, nameStart));
  if (!directory.empty() && directory.back() != '/') directory += '/';
  std::string_view namePattern = pattern.substr(nameStart);
  std::vector<std::string> found;
  for (const std::string& name : SortedEntries(directory)) {
    if (name[0] == '.') continue;  // hidden
    if (!MatchesPattern(namePattern, name)) continue;
    if (IsRegularFile(directory + name)) found.push_back(name);
  }
  return found;
}

std::string PosixPlatform::CurrentDirectory() {
  std::vector<char> path(PATH_MAX + 1);
  if (getcwd(path.data(), path.size()) == nullptr) return ".";
  std::string text(path.data());
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text == "/" ? std::string() : text;
}

}  // namespace vorn
