// The line buffer of the record dump.
#include "table/record_line.h"

#include <algorithm>

#include "output/report_writer.h"

namespace vorn {

void FlushLine(LineBuilder& line) {
  if (line.used == 0) return;
  ReportWriter(line.run, 0, std::string_view(line.text.get(), line.used));
  line.used = 0;
}

void Append(LineBuilder& line, std::string_view piece) {
  if (line.used + piece.size() > kLinePiece) {
    FlushLine(line);
    if (piece.size() > kLinePiece) {
      ReportWriter(line.run, 0, piece);
      return;
    }
  }
  if (!piece.empty()) std::memcpy(line.text.get() + line.used, piece.data(), piece.size());
  line.used += piece.size();
}

void AppendFill(LineBuilder& line, char fill, std::uint64_t count) {
  while (count > 0) {
    if (line.used == kLinePiece) FlushLine(line);
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, kLinePiece - line.used));
    std::memset(line.text.get() + line.used, fill, piece);
    line.used += piece;
    count -= piece;
  }
}

}  // namespace vorn
