// Buffered reading: one pread per 64 KiB however the callers seek and read inside it.
#include "bytes/file_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vorn {

FileReader& FileReader::operator=(FileReader&& other) noexcept {
  if (this == &other) return *this;
  CloseReader(*this);
  files = other.files;
  handle = std::exchange(other.handle, kNoFile);
  size = std::exchange(other.size, 0);
  position = std::exchange(other.position, 0);
  buffer = std::move(other.buffer);
  bufferStart = std::exchange(other.bufferStart, 0);
  bufferLength = std::exchange(other.bufferLength, 0);
  return *this;
}

FileReader::~FileReader() { CloseReader(*this); }

bool OpenReader(FileReader& reader, FileSystem& files, std::string_view path) {
  CloseReader(reader);
  FileHandle handle = files.OpenFile(path);
  if (handle == kNoFile) return false;
  reader.files = &files;
  reader.handle = handle;
  reader.size = files.FileSize(handle);
  reader.position = 0;
  if (!reader.buffer) reader.buffer = std::make_unique<std::uint8_t[]>(kReadBufferSize + kReadSlack);
  reader.bufferStart = 0;
  reader.bufferLength = 0;
  return true;
}

void CloseReader(FileReader& reader) {
  if (reader.handle != kNoFile) reader.files->CloseFile(reader.handle);
  reader.handle = kNoFile;
  reader.size = 0;
  reader.position = 0;
  reader.bufferLength = 0;
}

bool IsOpen(const FileReader& reader) { return reader.handle != kNoFile; }

std::uint64_t BytesLeft(const FileReader& reader) {
  return reader.position < reader.size ? reader.size - reader.position : 0;
}

std::span<const std::uint8_t> PeekBytesRefilling(FileReader& reader, std::size_t count) {
  std::uint64_t left = BytesLeft(reader);
  if (left == 0 || count == 0 || !IsOpen(reader)) return {};
  std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>({count, left, kReadBufferSize}));
  bool inBuffer = reader.position >= reader.bufferStart &&
                  reader.position - reader.bufferStart + wanted <= reader.bufferLength;
  if (!inBuffer) {
    reader.bufferStart = reader.position;
    std::size_t fill = static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadBufferSize));
    reader.bufferLength = reader.files->ReadAt(reader.handle, reader.position, reader.buffer.get(), fill);
    // A read that comes up short means the file is shorter now than when it was opened (another program
    // truncated it): from here on its end is where the read ended.
    if (reader.bufferLength < fill) reader.size = reader.bufferStart + reader.bufferLength;
  }
  std::size_t offset = static_cast<std::size_t>(reader.position - reader.bufferStart);
  if (offset >= reader.bufferLength) return {};
  return {reader.buffer.get() + offset, std::min(wanted, reader.bufferLength - offset)};
}

std::size_t ReadBytes(FileReader& reader, std::span<std::uint8_t> destination) {
  std::size_t delivered = 0;
  while (delivered < destination.size()) {
    std::span<const std::uint8_t> piece = PeekBytes(reader, destination.size() - delivered);
    if (piece.empty()) break;
    std::memcpy(destination.data() + delivered, piece.data(), piece.size());
    delivered += piece.size();
    reader.position += piece.size();
  }
  std::fill(destination.begin() + static_cast<std::ptrdiff_t>(delivered), destination.end(), 0);
  SkipBytes(reader, destination.size() - delivered);
  return delivered;
}

}  // namespace vorn
