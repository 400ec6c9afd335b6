// The operating-system services VORN relies on, as one abstract interface. The POSIX implementation runs the
// program; an in-memory one stands in for it in the tests. Nothing else in VORN talks to the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

using FileHandle = int;
constexpr FileHandle kNoFile = -1;

// WaitKey's answer at the end of input: no letter, so every question takes it as "any other key".
constexpr int kEndOfInput = 0;

// The most that ReserveStandardOutput hands out at once: the size of the standard-output buffer.
constexpr std::size_t kMaxReserve = 64 * 1024;

class Platform {
 public:
  virtual ~Platform() = default;

  // The program's arguments as the shell passed them, without the program name.
  virtual const std::vector<std::string>& Arguments() = 0;

  // True when standard output is a character device (a terminal, /dev/null): it then counts as the console.
  virtual bool StandardOutputIsCharacterDevice() = 0;

  // Standard output goes through a buffer. Both answer false when a write to the stream failed or came up
  // short (the bytes concerned are then dropped).
  virtual bool WriteStandardOutput(std::string_view bytes) = 0;
  virtual bool FlushStandardOutput() = 0;
  // For long texts built in place: room for `count` bytes (at most kMaxReserve) at the end of the buffer, which
  // reach the output once committed. Commit answers as a write does.
  virtual char* ReserveStandardOutput(std::size_t count) = 0;
  virtual bool CommitStandardOutput(std::size_t count) = 0;
  virtual void WriteStandardError(std::string_view bytes) = 0;

  // The screen: the controlling terminal, or standard error when there is none. Each call flushes standard
  // output first, so report text and screen text keep their order.
  virtual void ScreenWrite(std::string_view text) = 0;
  virtual void ClearScreen() = 0;
  virtual void ShowCursor() = 0;
  virtual void HideCursor() = 0;

  // One keystroke from standard input, without echo: its character, the scan code for a cursor or function
  // key, kEndOfInput when input has ended.
  virtual int WaitKey() = 0;

  // The regular files whose names match the name part of `pattern` in the directory that its directory part
  // names, sorted by name in byte order; each name as stored on disk.
  virtual std::vector<std::string> FindFiles(std::string_view pattern) = 0;
  // The absolute path of the current directory, without a trailing separator.
  virtual std::string CurrentDirectory() = 0;

  // Opens a regular file read-only; kNoFile when that cannot be done.
  virtual FileHandle OpenFile(std::string_view path) = 0;
  virtual std::uint64_t FileSize(FileHandle file) = 0;
  // Reads up to `count` bytes at `offset`; answers how many were delivered (fewer only at the end or on error).
  virtual std::size_t ReadAt(FileHandle file, std::uint64_t offset, std::uint8_t* destination,
                             std::size_t count) = 0;
  virtual void CloseFile(FileHandle file) = 0;
};

}  // namespace vorn
