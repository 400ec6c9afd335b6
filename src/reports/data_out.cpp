// The data's room is a region of the output buffer, committed whenever a new one is needed.
#include "reports/data_out.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <span>

namespace vorn {

void DataOut::Commit() {
  if (regionStart_ == nullptr) return;
  NoteWriteResult(writer_, writer_.output.Commit(static_cast<std::size_t>(cursor_ - regionStart_)));
  regionStart_ = cursor_ = end_ = nullptr;
}

char* DataOut::RenewRoom(std::size_t count) {
  assert(count <= kMaxRoom);
  Commit();
  std::span<char> room = writer_.output.Reserve(count + kRoomSlack);
  regionStart_ = cursor_ = room.data();
  end_ = room.data() + room.size();
  return cursor_;
}

void DataOut::Append(std::string_view text) {
  while (!text.empty()) {
    std::size_t piece = std::min(text.size(), kMaxRoom);
    std::memcpy(Room(piece), text.data(), piece);
    Advance(piece);
    text.remove_prefix(piece);
  }
}

void DataOut::End() {
  if (ended_) return;
  ended_ = true;
  Commit();
  for (const std::string& line : told_) WriteProblem(writer_, line);
  told_.clear();
}

}  // namespace vorn
