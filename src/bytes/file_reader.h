// A buffered, read-only view of one open file. Seeks inside the buffer cost no system call, and bytes past
// the end of the file read as zero, so a reader of a damaged file never sees undefined bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <climits>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "platform/files.h"

namespace vorn {

#ifdef VORN_SMALL_BUFFERS
// A test build only: buffers of a few hundred bytes, so that small inputs cross their boundaries.
constexpr std::size_t kReadBufferSize = 512;
#else
constexpr std::size_t kReadBufferSize = 64 * 1024;
#endif
// The buffer holds this many bytes more than it ever fills, so a caller that copies in blocks of 16 may read
// up to 15 bytes past the end of a view without leaving the buffer.
constexpr std::size_t kReadSlack = 16;

// Owns its open file: the destructor closes it, a move hands it on, and it cannot be copied, so a file is
// closed exactly once whichever way its reader's scope ends. CloseReader closes it early (a reader used for
// one file after another).
struct FileReader {
  FileReader() = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  FileReader(FileReader&& other) noexcept { *this = std::move(other); }
  FileReader& operator=(FileReader&& other) noexcept;
  ~FileReader();

  FileSystem* files = nullptr;
  FileHandle handle = kNoFile;
  std::uint64_t size = 0;
  std::uint64_t position = 0;
  std::unique_ptr<std::uint8_t[]> buffer;
  std::uint64_t bufferStart = 0;
  std::size_t bufferLength = 0;
};

// False when the file cannot be opened; the reader then stays closed.
bool OpenReader(FileReader& reader, FileSystem& files, std::string_view path);
void CloseReader(FileReader& reader);
bool IsOpen(const FileReader& reader);

inline void SeekTo(FileReader& reader, std::uint64_t offset) { reader.position = offset; }
inline void SkipBytes(FileReader& reader, std::uint64_t count) {
  reader.position = count > UINT64_MAX - reader.position ? UINT64_MAX : reader.position + count;
}

// Fills `destination` from the current position and moves past it; bytes the file does not hold are 0.
// Answers how many bytes the file delivered.
std::size_t ReadBytes(FileReader& reader, std::span<std::uint8_t> destination);

// The first N bytes of the file, zeros where the file is shorter: the block a header is decoded from.
template <std::size_t N>
std::array<std::uint8_t, N> ReadStartBlock(FileReader& reader) {
  std::array<std::uint8_t, N> block{};
  SeekTo(reader, 0);
  ReadBytes(reader, block);
  return block;
}

// Up to `count` bytes at the current position, straight from the buffer, without moving. The view may be
// shorter than asked (the buffer's end); it is empty only at the end of the file.
std::span<const std::uint8_t> PeekBytesRefilling(FileReader& reader, std::size_t count);
inline std::span<const std::uint8_t> PeekBytes(FileReader& reader, std::size_t count) {
  // Inline for the common case of bytes already in the buffer: the record dump asks once per record.
  if (reader.position >= reader.bufferStart && reader.position - reader.bufferStart <= reader.bufferLength &&
      count <= reader.bufferLength - (reader.position - reader.bufferStart))
    return {reader.buffer.get() + (reader.position - reader.bufferStart), count};
  return PeekBytesRefilling(reader, count);
}

// Bytes from the current position to the end of the file.
std::uint64_t BytesLeft(const FileReader& reader);

}  // namespace vorn
