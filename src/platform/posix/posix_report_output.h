// Standard output and standard error of a POSIX system, as the sink of the shared buffer; control bytes are
// shown as "?" when either is a terminal.
#pragma once

#include "platform/buffered_output.h"

namespace vorn {

class PosixOutputSink : public OutputSink {
 public:
  // `closed`: standard output was closed when the run began; every write to it fails.
  explicit PosixOutputSink(bool closed = false);
  PosixOutputSink(const PosixOutputSink&) = delete;
  PosixOutputSink& operator=(const PosixOutputSink&) = delete;

  bool IsCharacterDevice() override;
  bool Deliver(char* bytes, std::size_t count) override;
  bool DeliversInBackground() override;
  bool DeliverAll(std::span<const Piece> pieces) override;
  void WriteError(std::string_view bytes) override;

 private:
  bool isTerminal_ = false;
  bool closed_ = false;
};

}  // namespace vorn
