// The exports' raw output, beside the line writer: data written as it is, never cut, counted or paged, on
// the console too, and built straight in the output buffer. A failed write is told as any other.
//
// While data is being written nothing else may reach standard output or standard error, or a message would
// land inside a record. The code that writes data is handed only a DataOut, never the line writer, so it
// cannot write report text at all; what it has to say goes to TellAfterwards and is written on standard
// error once the data has ended.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reports/line_writer.h"

namespace vorn {

class DataOut {
 public:
  explicit DataOut(LineWriter& writer) : writer_(writer) {}
  ~DataOut() { End(); }
  DataOut(const DataOut&) = delete;
  DataOut& operator=(const DataOut&) = delete;

  // At least `count` + kRoomSlack writable bytes; `count` is at most kMaxRoom.
  char* Room(std::size_t count) {
    if (count + kRoomSlack <= static_cast<std::size_t>(end_ - cursor_)) return cursor_;
    return RenewRoom(count);
  }
  // Keeps the first `used` bytes written at the last Room().
  void Advance(std::size_t used) { cursor_ += used; }
  void Append(std::string_view text);

  // A line for standard error, written after the data.
  void TellAfterwards(std::string line) { told_.push_back(std::move(line)); }

  // Commits the data, then writes what was told. Later calls do nothing.
  void End();

 private:
  char* RenewRoom(std::size_t count);
  void Commit();

  LineWriter& writer_;
  char* regionStart_ = nullptr;
  char* cursor_ = nullptr;
  char* end_ = nullptr;
  bool ended_ = false;
  std::vector<std::string> told_;
};

}  // namespace vorn
