// Files and the directory search of the Windows platform: ordinary files only (no directories, devices,
// hidden or system files, as DOS's own search), names in UTF-8 through the wide API, reads at an offset.
#pragma once

#include <map>

#include "platform/files.h"

namespace vorn {

class Win32Files : public FileSystem {
 public:
  FoundNames FindFiles(std::string_view pattern) override;
  std::string CurrentDirectory() override;
  char DirectorySeparator() const override { return '\\'; }
  std::string ShownDirectory(std::string_view directoryPart) override;
  EntryKind KindOfEntry(std::string_view path) override;
  FileHandle OpenFile(std::string_view path) override;
  std::uint64_t FileSize(FileHandle file) override;
  std::size_t ReadAt(FileHandle file, std::uint64_t offset, std::uint8_t* destination,
                     std::size_t count) override;
  void CloseFile(FileHandle file) override;
  unsigned Processors() override;

 private:
  std::map<FileHandle, std::uint64_t> sizes_;  // of each open file, from its open
};

}  // namespace vorn
