// Files and the directory search, as the rest of VORN sees them: read-only files by handle, and the names a
// pattern matches. The POSIX implementation runs the program; an in-memory one stands in for it in the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/found_names.h"

namespace vorn {

using FileHandle = std::intptr_t;
constexpr FileHandle kNoFile = -1;

// What stands at a path that the search, which finds regular files only, did not return.
enum class EntryKind { None, Regular, Directory, Fifo, Device, Other };

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The regular files whose names match the name part of `pattern` in the directory that its directory part
  // names, sorted by name in byte order; each name as stored on disk.
  virtual FoundNames FindFiles(std::string_view pattern) = 0;
  // The absolute path of the current directory, without a trailing separator.
  virtual std::string CurrentDirectory() = 0;
  // What the system puts between a directory and a name when it shows a path.
  virtual char DirectorySeparator() const = 0;
  // The directory part of a typed path as a listing names it: as typed, unless the system reads it against
  // something not typed (on Windows, "A:" is drive A's current directory).
  virtual std::string ShownDirectory(std::string_view directoryPart) { return std::string(directoryPart); }

  // What the entry at `path` is, its name matched case-blind as an open matches it (the exact name first);
  // None when there is no entry of that name.
  virtual EntryKind KindOfEntry(std::string_view path) = 0;

  // Opens a regular file read-only; kNoFile when that cannot be done.
  virtual FileHandle OpenFile(std::string_view path) = 0;
  virtual std::uint64_t FileSize(FileHandle file) = 0;
  // Reads up to `count` bytes at `offset`; answers how many were delivered (fewer only at the end or on error).
  virtual std::size_t ReadAt(FileHandle file, std::uint64_t offset, std::uint8_t* destination,
                             std::size_t count) = 0;
  virtual void CloseFile(FileHandle file) = 0;

  // The processors this run may use (its affinity, where the system has one): how many readers of one file,
  // each on its own handle, may read and work at once. ReadAt on different handles may then be called from
  // several threads; every other call comes from one.
  virtual unsigned Processors() { return 1; }
};

}  // namespace vorn
