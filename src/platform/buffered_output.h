// The report output's buffer, the same on every system: text gathers in kMaxReserve bytes and leaves in one
// write per buffer load, through the system's own delivery. Into a file, full buffers are written by a
// thread of its own while the next ones fill, so a large dump costs about the larger of the two, not both.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/report_output.h"

namespace vorn {

// Where the buffer's bytes go: the system's standard output and standard error. The buffer holds a sink
// rather than being derived from by one, so that its destructor, which flushes, never delivers into a
// system output that is already half destroyed.
class OutputSink {
 public:
  virtual ~OutputSink() = default;

  virtual bool IsCharacterDevice() = 0;
  // Writes the `count` buffered bytes to standard output (they may be changed in place first); false when
  // not all of them went.
  virtual bool Deliver(char* bytes, std::size_t count) = 0;
  // Several buffer loads in order, from the writing thread: one Deliver each unless the system can write
  // them with one call (fewer, larger writes cost the system less).
  struct Piece {
    char* bytes;
    std::size_t count;
  };
  virtual bool DeliverAll(std::span<const Piece> pieces);
  // Whether Deliver may run on the writing thread (never for a terminal, whose text must reach it in step
  // with the screen's); asked once, when a first buffer fills fast.
  virtual bool DeliversInBackground() { return false; }
  // Standard error, once the buffer has been flushed.
  virtual void WriteError(std::string_view bytes) = 0;
};

class BufferedOutput final : public ReportOutput {
 public:
  // `sink` must outlive the buffer.
  explicit BufferedOutput(OutputSink& sink);
  // Flushes what is left and ends the writing thread, if one was started; what it still writes is not told.
  ~BufferedOutput() override;
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  bool IsCharacterDevice() override { return sink_.IsCharacterDevice(); }
  bool WriteError(std::string_view bytes) override;
  bool Write(std::string_view bytes) override;
  // Everything written so far has reached the system when it returns, also what a background write held.
  bool Flush() override;
  void FlushAside() override;
  std::span<char> Reserve(std::size_t atLeast) override;
  bool Commit(std::size_t count) override;

 private:
  using Piece = OutputSink::Piece;

  // Eight buffers, and each side that waits is woken only when half of them are ready for it: a wake-up
  // costs more than a buffer's write, so neither side should be woken for every single buffer.
  static constexpr std::size_t kBuffers = 8;
  static constexpr std::size_t kWakeAfter = kBuffers / 2;

  // Hands the filling buffer to the writing thread and takes the next free one; false when a background
  // write has failed since the last answer.
  bool HandOver();
  void WriteInBackground();
  bool WaitUntilWritten();

  OutputSink& sink_;
  std::unique_ptr<char[]> buffers_[kBuffers];
  char* buffer_ = nullptr;  // the one filling
  std::size_t used_ = 0;
  bool reserveFailed_ = false;
  bool unanswered_ = false;  // a FlushAside failed: the next answer says so

  // A buffer filled within this long counts as fast output: 64 KiB in 2 ms is 32 MB/s, against the dumps'
  // gigabyte a second and a directory listing's few megabytes.
  static constexpr std::chrono::milliseconds kQuickFill{2};

  enum class Mode { Undecided, InPlace, Background };
  Mode mode_ = Mode::Undecided;
  std::chrono::steady_clock::time_point fillStart_ = std::chrono::steady_clock::now();
  std::thread writer_;
  // Shared with the writing thread: buffers are handed over and written in turn, counted from the start.
  std::mutex lock_;
  std::condition_variable bufferFree_;   // the filling side waits here for a buffer
  std::condition_variable bufferReady_;  // the writing thread waits here for work
  std::uint64_t handed_ = 0;
  std::uint64_t written_ = 0;
  std::size_t lengths_[kBuffers] = {};
  bool fillerWaits_ = false;
  bool writerWaits_ = false;
  bool draining_ = false;  // a flush waits for everything to be written
  bool backgroundFailed_ = false;
  bool stopping_ = false;
};

}  // namespace vorn
