// The search never returns directories, dot-files, FIFOs, devices or sockets, and an open that would block
// (a FIFO that appeared after the search) fails instead.
#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/posix/posix_paths.h"
#include "text/name_pattern.h"

namespace vorn {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int Descriptor(FileHandle file) { return static_cast<int>(file); }

}  // namespace

FoundNames PosixFiles::FindFiles(std::string_view pattern) {
  std::size_t nameStart = NamePartStart(pattern);
  std::string directory = nameStart == 0 ? std::string() : resolver_.Resolve(pattern.substr(0, nameStart));
  if (!directory.empty() && directory.back() != '/') directory += '/';
  std::string_view namePattern = pattern.substr(nameStart);
  FoundNames found(NameOrder::Bytes);  // case variants come in byte order too
  if (IsPlainName(namePattern)) {
    if (namePattern.empty() || namePattern[0] == '.') return found;  // hidden
    for (const std::string& name : resolver_.IndexOf(directory).CaseVariants(namePattern))
      if (IsRegularFile(directory + name)) found.Add(name);
    return found;
  }
  // A pattern holds only the names it matches, and asks the system about an entry only when the directory
  // does not say whether it is a regular file.
  ForEachEntry(directory, [&](std::string_view name, int isRegular) {
    if (name[0] == '.' || !MatchesPattern(namePattern, name)) return;
    std::string path = directory + std::string(name);
    if (isRegular == 1 || (isRegular == -1 && IsRegularFile(path))) found.Add(name);
  });
  return found;
}

std::string PosixFiles::CurrentDirectory() {
  std::vector<char> path(PATH_MAX + 1);
  if (getcwd(path.data(), path.size()) == nullptr) return ".";
  std::string text(path.data());
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text == "/" ? std::string() : text;
}

EntryKind PosixFiles::KindOfEntry(std::string_view path) {
  struct stat info {};
  std::string asGiven(path);
  if (stat(asGiven.c_str(), &info) != 0 && stat(resolver_.Resolve(path).c_str(), &info) != 0) return EntryKind::None;
  if (S_ISREG(info.st_mode)) return EntryKind::Regular;
  if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
  if (S_ISFIFO(info.st_mode)) return EntryKind::Fifo;
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return EntryKind::Device;
  return EntryKind::Other;
}

// Four calls a file: the open, its fstat (which also gives the size), the reads and the close. A name as
// the search returned it opens as it is; only a name that does not (typed in another case, or with "\")
// is resolved case-blind. O_NONBLOCK keeps a FIFO that slipped in from hanging the open, and changes
// nothing for the regular file that the fstat then insists on.
FileHandle PosixFiles::OpenFile(std::string_view path) {
  std::string asGiven(path);
  int fd = open(asGiven.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A name too long as typed may be a path written with "\", whose components each fit.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG)) {
    std::string resolved = resolver_.Resolve(path);
    if (resolved != asGiven) fd = open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  if (fd < 0) return kNoFile;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return kNoFile;
  }
  sizes_[fd] = info.st_size < 0 ? 0 : static_cast<std::uint64_t>(info.st_size);
  return fd;
}

std::uint64_t PosixFiles::FileSize(FileHandle file) {
  auto known = sizes_.find(Descriptor(file));
  return known == sizes_.end() ? 0 : known->second;
}

std::size_t PosixFiles::ReadAt(FileHandle file, std::uint64_t offset, std::uint8_t* destination,
                               std::size_t count) {
  std::size_t delivered = 0;
  while (delivered < count) {
    ssize_t got = pread(Descriptor(file), destination + delivered, count - delivered,
                        static_cast<off_t>(offset + delivered));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    delivered += static_cast<std::size_t>(got);
  }
  return delivered;
}

unsigned PosixFiles::Processors() {
#if defined(__linux__)
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
#endif
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1;
}

void PosixFiles::CloseFile(FileHandle file) {
  sizes_.erase(Descriptor(file));
  close(Descriptor(file));
}

}  // namespace vorn
