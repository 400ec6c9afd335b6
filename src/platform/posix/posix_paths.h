// Paths on a POSIX file system for names typed in DOS style: "/" and "\" both separate, and each component
// is matched case-blind when no entry of the exact name exists. A directory is read at most once per run for
// that, however many names are looked up in it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// One directory's entries, ordered for case-blind lookups: by their letters folded to upper case, and among
// names equal but for case in byte order. The names are packed in one block, so that a directory of 100,000
// entries costs the bytes of its names and an offset each.
class DirectoryIndex {
 public:
  explicit DirectoryIndex(const std::string& directory);
  // The entries equal to `name` but for case, in byte order.
  std::vector<std::string> CaseVariants(std::string_view name) const;

 private:
  std::string bytes_;                 // each name followed by a NUL
  std::vector<std::uint32_t> order_;  // where each name begins, in the index's order
};

class PathResolver {
 public:
  // Maps each component of `path` onto the directory entry of that name: the exact name when it exists, else
  // the first entry equal to it but for case. A component that matches nothing is kept as typed.
  std::string Resolve(std::string_view path);
  // The index of `directory` ("" for the current one; a trailing "/" or none), read on first use.
  const DirectoryIndex& IndexOf(const std::string& directory);

 private:
  std::map<std::string, DirectoryIndex> indexes_;
};

// Calls `take` for each name in `directory` ("" for the current one), without "." and "..", in the order the
// system gives; `isRegular` is known from the entry when the system says (0 or 1), else -1.
template <typename Take>
void ForEachEntry(const std::string& directory, Take take);

}  // namespace vorn

#include <dirent.h>

namespace vorn {

template <typename Take>
void ForEachEntry(const std::string& directory, Take take) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return;
  while (struct dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    int isRegular = entry->d_type == DT_REG ? 1 : entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK ? -1 : 0;
    take(name, isRegular);
  }
  closedir(dir);
}

}  // namespace vorn
