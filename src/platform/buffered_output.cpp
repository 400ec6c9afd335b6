// A room that does not fit flushes first; a failed flush is reported at the commit of that room. A write
// that failed on the writing thread is reported at the next hand-over, commit or flush.
#include "platform/buffered_output.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

namespace vorn {

BufferedOutput::BufferedOutput(OutputSink& sink) : sink_(sink) {
  buffers_[0] = std::make_unique<char[]>(kMaxReserve);
  buffer_ = buffers_[0].get();
}

BufferedOutput::~BufferedOutput() {
  Flush();
  if (!writer_.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  bufferReady_.notify_one();
  writer_.join();
}

bool BufferedOutput::Flush() {
  bool complete = !std::exchange(unanswered_, false);
  if (mode_ != Mode::Background) {
    complete = (used_ == 0 || sink_.Deliver(buffer_, used_)) && complete;
    used_ = 0;
    fillStart_ = std::chrono::steady_clock::now();
    return complete;
  }
  complete = (used_ == 0 || HandOver()) && complete;
  return WaitUntilWritten() && complete;
}

void BufferedOutput::FlushAside() {
  if (!Flush()) unanswered_ = true;
}

bool BufferedOutput::HandOver() {
  // Only output that comes fast gains from the thread: a buffer that filled slowly (a listing of many small
  // files, say) is written in place, and the next one is judged again. The system is asked once.
  if (mode_ == Mode::Undecided && std::chrono::steady_clock::now() - fillStart_ < kQuickFill) {
    mode_ = sink_.DeliversInBackground() ? Mode::Background : Mode::InPlace;
    if (mode_ == Mode::Background) {
      // A system that will not start one more thread (a limit on processes or on address space) still
      // gets the output, written in place.
      try {
        writer_ = std::thread([this] { WriteInBackground(); });
      } catch (const std::system_error&) {
        mode_ = Mode::InPlace;
      }
    }
  }
  if (mode_ != Mode::Background) return Flush();
  std::unique_lock<std::mutex> guard(lock_);
  lengths_[handed_ % kBuffers] = used_;
  ++handed_;
  if (writerWaits_ && handed_ - written_ >= kWakeAfter) bufferReady_.notify_one();
  if (handed_ - written_ == kBuffers) {
    fillerWaits_ = true;
    bufferFree_.wait(guard, [&] { return handed_ - written_ <= kBuffers - kWakeAfter; });
    fillerWaits_ = false;
  }
  // A buffer is made when first reached, so output of only a few buffers never makes all eight.
  std::unique_ptr<char[]>& next = buffers_[handed_ % kBuffers];
  if (!next) next = std::make_unique<char[]>(kMaxReserve);
  buffer_ = next.get();
  used_ = 0;
  return !std::exchange(backgroundFailed_, false);
}

bool BufferedOutput::WaitUntilWritten() {
  std::unique_lock<std::mutex> guard(lock_);
  if (written_ != handed_) {
    draining_ = fillerWaits_ = true;
    if (writerWaits_) bufferReady_.notify_one();
    bufferFree_.wait(guard, [&] { return written_ == handed_; });
    draining_ = fillerWaits_ = false;
  }
  return !std::exchange(backgroundFailed_, false);
}

// Once woken, the writing thread writes until no buffer is left, then sleeps until half of them are full
// again, or a flush or the end wants the rest.
void BufferedOutput::WriteInBackground() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    if (written_ == handed_) {
      if (stopping_) return;
      writerWaits_ = true;
      bufferReady_.wait(guard, [&] {
        std::uint64_t pending = handed_ - written_;
        return pending >= kWakeAfter || (pending > 0 && draining_) || stopping_;
      });
      writerWaits_ = false;
      continue;
    }
    // At most half of the buffers at once, so that the filling side always has some to fill.
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(handed_ - written_, kWakeAfter));
    Piece pieces[kWakeAfter];
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t slot = (written_ + i) % kBuffers;
      pieces[i] = {buffers_[slot].get(), lengths_[slot]};
    }
    guard.unlock();
    bool complete = sink_.DeliverAll(std::span<const Piece>(pieces, count));
    guard.lock();
    backgroundFailed_ = backgroundFailed_ || !complete;
    written_ += count;
    if (fillerWaits_ && (draining_ ? written_ == handed_ : handed_ - written_ <= kBuffers - kWakeAfter))
      bufferFree_.notify_one();
  }
}

bool OutputSink::DeliverAll(std::span<const Piece> pieces) {
  bool complete = true;
  for (const Piece& piece : pieces) complete = Deliver(piece.bytes, piece.count) && complete;
  return complete;
}

bool BufferedOutput::WriteError(std::string_view bytes) {
  bool complete = Flush();
  sink_.WriteError(bytes);
  return complete;
}

bool BufferedOutput::Write(std::string_view bytes) {
  bool complete = !std::exchange(unanswered_, false);
  while (!bytes.empty()) {
    if (used_ == kMaxReserve) complete = HandOver() && complete;
    std::size_t piece = std::min(bytes.size(), kMaxReserve - used_);
    std::memcpy(buffer_ + used_, bytes.data(), piece);
    used_ += piece;
    bytes.remove_prefix(piece);
  }
  return complete;
}

std::span<char> BufferedOutput::Reserve(std::size_t atLeast) {
  if (used_ + atLeast > kMaxReserve && !HandOver()) reserveFailed_ = true;
  return {buffer_ + used_, kMaxReserve - used_};
}

bool BufferedOutput::Commit(std::size_t count) {
  used_ += count;
  bool complete = !reserveFailed_ && !std::exchange(unanswered_, false);
  reserveFailed_ = false;
  return complete;
}

}  // namespace vorn
