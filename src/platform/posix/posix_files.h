// Files and the directory search of the POSIX platform: regular files only, found case-blind, read with
// pread. A name without wildcards is looked up in an index of its directory, so a shell-expanded list of
// thousands of names costs one reading of the directory, not one for each name.
#pragma once

#include "platform/files.h"
#include "platform/posix/posix_paths.h"

namespace vorn {

class PosixFiles : public FileSystem {
 public:
  FoundNames FindFiles(std::string_view pattern) override;
  std::string CurrentDirectory() override;
  char DirectorySeparator() const override { return '/'; }
  EntryKind KindOfEntry(std::string_view path) override;
  FileHandle OpenFile(std::string_view path) override;
  std::uint64_t FileSize(FileHandle file) override;
  std::size_t ReadAt(FileHandle file, std::uint64_t offset, std::uint8_t* destination,
                     std::size_t count) override;
  void CloseFile(FileHandle file) override;
  unsigned Processors() override;

 private:
  PathResolver resolver_;  // each directory read at most once per run
  std::map<int, std::uint64_t> sizes_;  // of each open file, from its open
};

}  // namespace vorn
