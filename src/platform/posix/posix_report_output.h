// Standard output through a buffer of kMaxReserve bytes, and standard error; control bytes are shown as "?"
// when either is a terminal.
#pragma once

#include <memory>

#include "platform/report_output.h"

namespace vorn {

class PosixReportOutput : public ReportOutput {
 public:
  // `closed`: standard output was closed when the run began; every write to it fails.
  explicit PosixReportOutput(bool closed = false);
  ~PosixReportOutput() override;
  PosixReportOutput(const PosixReportOutput&) = delete;
  PosixReportOutput& operator=(const PosixReportOutput&) = delete;

  bool IsCharacterDevice() override;
  bool Write(std::string_view bytes) override;
  bool Flush() override;
  std::span<char> Reserve(std::size_t atLeast) override;
  bool Commit(std::size_t count) override;
  void WriteError(std::string_view bytes) override;

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool reserveFailed_ = false;
  bool isTerminal_ = false;
  bool closed_ = false;
};

}  // namespace vorn
