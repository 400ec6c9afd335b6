// Standard output through the shared buffer, and standard error; control bytes are shown as "?" when either
// is a terminal.
#pragma once

#include "platform/buffered_output.h"

namespace vorn {

class PosixReportOutput : public BufferedOutput {
 public:
  // `closed`: standard output was closed when the run began; every write to it fails.
  explicit PosixReportOutput(bool closed = false);
  ~PosixReportOutput() override;
  PosixReportOutput(const PosixReportOutput&) = delete;
  PosixReportOutput& operator=(const PosixReportOutput&) = delete;

  bool IsCharacterDevice() override;
  bool WriteError(std::string_view bytes) override;

 protected:
  bool Deliver(char* bytes, std::size_t count) override;
  bool DeliversInBackground() override;
  bool DeliverAll(std::span<const Piece> pieces) override;

 private:
  bool isTerminal_ = false;
  bool closed_ = false;
};

}  // namespace vorn
