// The report output's buffer, the same on every system: text gathers in kMaxReserve bytes and leaves in one
// write per buffer load, through the system's own delivery.
#pragma once

#include <memory>

#include "platform/report_output.h"

namespace vorn {

class BufferedOutput : public ReportOutput {
 public:
  BufferedOutput();

  bool Write(std::string_view bytes) override;
  bool Flush() override;
  std::span<char> Reserve(std::size_t atLeast) override;
  bool Commit(std::size_t count) override;

 protected:
  // Writes the `count` buffered bytes to standard output (they may be changed in place first); false when
  // not all of them went. A system's output calls Flush in its own destructor, while Deliver still is its.
  virtual bool Deliver(char* bytes, std::size_t count) = 0;

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool reserveFailed_ = false;
};

}  // namespace vorn
