// The stream report text goes to (standard output), and standard error beside it for the one message about
// a failed write. Implementations buffer; nothing reaches the screen or standard error before what was
// written here has been flushed.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace vorn {

// The most that Reserve hands out at once: the size of the output buffer.
#ifdef VORN_SMALL_BUFFERS
constexpr std::size_t kMaxReserve = 1024;  // a test build only, as kReadBufferSize
#else
constexpr std::size_t kMaxReserve = 64 * 1024;
#endif

class ReportOutput {
 public:
  virtual ~ReportOutput() = default;

  // True when standard output is a character device (a terminal, /dev/null): it then counts as the console.
  virtual bool IsCharacterDevice() = 0;

  // Write, Flush and Commit answer false when a write to the stream failed or came up short (the bytes
  // concerned are then dropped).
  virtual bool Write(std::string_view bytes) = 0;
  virtual bool Flush() = 0;
  // A flush before text goes another way (the screen): a failure it meets is answered by the next Write,
  // Flush or Commit, so the end of a run never takes lost output for written.
  virtual void FlushAside() = 0;
  // For text built in place: the free end of the buffer, at least `atLeast` bytes (at most kMaxReserve) and
  // flushed first when needed. Bytes written there reach the output once committed; the room is good until
  // the next call on this output.
  virtual std::span<char> Reserve(std::size_t atLeast) = 0;
  virtual bool Commit(std::size_t count) = 0;

  // Standard error, after a flush of the report output; answers what that flush answered.
  virtual bool WriteError(std::string_view bytes) = 0;
};

}  // namespace vorn
