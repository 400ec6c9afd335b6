// A room that does not fit flushes first; a failed flush is reported at the commit of that room.
#include "platform/buffered_output.h"

#include <algorithm>
#include <cstring>

namespace vorn {

BufferedOutput::BufferedOutput() : buffer_(std::make_unique<char[]>(kMaxReserve)) {}

bool BufferedOutput::Flush() {
  if (used_ == 0) return true;
  bool complete = Deliver(buffer_.get(), used_);
  used_ = 0;
  return complete;
}

bool BufferedOutput::Write(std::string_view bytes) {
  bool complete = true;
  while (!bytes.empty()) {
    if (used_ == kMaxReserve) complete = Flush() && complete;
    std::size_t piece = std::min(bytes.size(), kMaxReserve - used_);
    std::memcpy(buffer_.get() + used_, bytes.data(), piece);
    used_ += piece;
    bytes.remove_prefix(piece);
  }
  return complete;
}

std::span<char> BufferedOutput::Reserve(std::size_t atLeast) {
  if (used_ + atLeast > kMaxReserve && !Flush()) reserveFailed_ = true;
  return {buffer_.get() + used_, kMaxReserve - used_};
}

bool BufferedOutput::Commit(std::size_t count) {
  used_ += count;
  bool complete = !reserveFailed_;
  reserveFailed_ = false;
  return complete;
}

}  // namespace vorn
