// The file system is case-blind already, so a plain name is one lookup; a pattern is one listing of its
// directory, matched by VORN's own rules rather than the system's (which also match short 8.3 names and
// treat "*.*" and a trailing dot its own way).
#include "platform/win32/win32_files.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/win32/wide_text.h"
#include "text/name_pattern.h"

namespace vorn {
namespace {

constexpr DWORD kNotOrdinary = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_DEVICE;

HANDLE AsHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// Calls `take` with the name of each ordinary file that `search` (a path, possibly with "*") finds.
template <typename Take>
void ForEachOrdinaryFile(const std::string& search, Take take) {
  WIN32_FIND_DATAW entry;
  HANDLE found = FindFirstFileExW(SystemPath(search).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                  nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (found == INVALID_HANDLE_VALUE) return;
  do {
    if ((entry.dwFileAttributes & kNotOrdinary) == 0) take(std::wstring_view(entry.cFileName));
  } while (FindNextFileW(found, &entry));
  FindClose(found);
}

}  // namespace

FoundNames Win32Files::FindFiles(std::string_view pattern) {
  std::size_t nameStart = NamePartStart(pattern);
  std::string directory(pattern.substr(0, nameStart));
  std::string_view namePattern = pattern.substr(nameStart);
  if (namePattern.empty()) return FoundNames();
  if (IsPlainName(namePattern)) {
    // The system matches a plain name against short 8.3 names too; only the name itself counts.
    FoundNames found;  // in the order the system gives them
    std::wstring wanted = WideFromUtf8(namePattern);
    ForEachOrdinaryFile(directory + std::string(namePattern), [&](std::wstring_view name) {
      if (CompareStringOrdinal(name.data(), static_cast<int>(name.size()), wanted.data(),
                               static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL)
        found.Add(Utf8FromWide(name));
    });
    return found;
  }
  FoundNames found(NameOrder::Bytes);
  ForEachOrdinaryFile(directory + "*", [&](std::wstring_view wide) {
    std::string name = Utf8FromWide(wide);
    if (MatchesPattern(namePattern, name)) found.Add(name);
  });
  return found;
}

std::string Win32Files::CurrentDirectory() {
  DWORD needed = GetCurrentDirectoryW(0, nullptr);
  std::wstring path(needed, L'\0');
  DWORD written = GetCurrentDirectoryW(needed, path.data());
  if (written == 0 || written >= needed) return ".";
  path.resize(written);
  if (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();  // "C:\" is "C:"
  return Utf8FromWide(path);
}

// "A:" alone is the current directory of drive A, which the system knows and the user did not type.
std::string Win32Files::ShownDirectory(std::string_view directoryPart) {
  if (directoryPart.size() != 2 || directoryPart[1] != ':') return std::string(directoryPart);
  std::wstring drive = WideFromUtf8(directoryPart);
  std::wstring full(MAX_PATH, L'\0');
  DWORD written = GetFullPathNameW(drive.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (written == 0 || written >= full.size()) return std::string(directoryPart);
  full.resize(written);
  if (full.back() != L'\\') full += L'\\';
  return Utf8FromWide(full);
}

EntryKind Win32Files::KindOfEntry(std::string_view path) {
  DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::None;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Directory;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::Device;
  return EntryKind::Regular;
}

// Opened for reading while others may write, rename or delete it, as a viewer should; anything that is not a
// file on disk (CON, NUL, a pipe, COM1) is refused.
FileHandle Win32Files::OpenFile(std::string_view path) {
  HANDLE file = CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kNoFile;
  LARGE_INTEGER size;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return kNoFile;
  }
  FileHandle handle = reinterpret_cast<FileHandle>(file);
  sizes_[handle] = size.QuadPart < 0 ? 0 : static_cast<std::uint64_t>(size.QuadPart);
  return handle;
}

std::uint64_t Win32Files::FileSize(FileHandle file) {
  auto known = sizes_.find(file);
  return known == sizes_.end() ? 0 : known->second;
}

std::size_t Win32Files::ReadAt(FileHandle file, std::uint64_t offset, std::uint8_t* destination,
                               std::size_t count) {
  std::size_t delivered = 0;
  while (delivered < count) {
    std::uint64_t at = offset + delivered;
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD piece = static_cast<DWORD>(std::min<std::size_t>(count - delivered, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(AsHandle(file), destination + delivered, piece, &got, &position) || got == 0) break;
    delivered += got;
  }
  return delivered;
}

unsigned Win32Files::Processors() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process)));
}

void Win32Files::CloseFile(FileHandle file) {
  sizes_.erase(file);
  CloseHandle(AsHandle(file));
}

}  // namespace vorn
