// Golden comparison: shows the first differing line of both sides with control bytes made visible.
#include "support/golden.h"

#include <algorithm>

namespace vorn::testing {
namespace {

std::string Visible(std::string_view text) {
  std::string shown;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\r') shown += "\\r";
    else if (c == '\n') shown += "\\n";
    else if (byte < 32 || byte >= 127) {
      static const char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else shown += c;
  }
  return shown;
}

// The line that holds byte `differ`, from `start`: at most 60 bytes on either side of the difference, so that
// a record line of many kilobytes still shows where it went wrong.
std::string Around(std::string_view text, std::size_t start, std::size_t differ) {
  std::size_t end = text.find('\n', start);
  std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start + 1);
  std::size_t from = std::min(differ - start > 60 ? differ - start - 60 : 0, line.size());
  std::string shown = Visible(line.substr(from, 120));
  return (from > 0 ? "..." : "") + shown + (from + 120 < line.size() ? "..." : "");
}

}  // namespace

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t differ = 0;
  while (differ < expected.size() && differ < actual.size() && expected[differ] == actual[differ]) ++differ;
  std::size_t lineStart = expected.substr(0, differ).rfind('\n');
  lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  std::size_t lineNumber = 1;
  for (std::size_t i = 0; i < lineStart; ++i) lineNumber += expected[i] == '\n';
  return ::testing::AssertionFailure() << "output differs at byte " << differ << ", line " << lineNumber
                                       << "\n  expected: \"" << Around(expected, lineStart, differ) << "\""
                                       << "\n  actual:   \"" << Around(actual, lineStart, differ) << "\""
                                       << "\n  (sizes " << expected.size() << " and " << actual.size() << ")";
}

}  // namespace vorn::testing
