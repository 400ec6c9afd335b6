// The usage screen as users see it, written out here rather than taken from the program, so that a change to
// any of its lines fails a test.
#pragma once

#include <string_view>
#include <vector>

namespace vorn::testing {

inline constexpr std::string_view kUsageText =
    "VORN.EXE (v1.01) - the DBF structure and record output program\r\n"
    "Copyright (C) 2026 the VORN developers\r\n"
    "\r\n"
    "To use, type: VORN <Options> <FileNames>\r\n"
    "where <Options> are any of the valid options shown below and <FileNames> are\r\n"
    "the names of any DBF or index files.  With no extension, .DBF is assumed.\r\n"
    "\r\n"
    "Options:\r\n"
    "  /p         pause at each screen\r\n"
    "  /a         automatically skip any non DBF or non index files\r\n"
    "  /id        show only the file type (DBF, NDX, NTX, FDX, IDX)\r\n"
    "  /d         dump the DBF records in tabular format\r\n"
    "  /do        dump the records only, do not show DBF structure\r\n"
    "  /sdf       dump records in SDF format\r\n"
    "  /dlm[?]    dump records in space delimited or ? delimited format\r\n"
    "  /? or /h   show this screen\r\n"
    "\r\n"
    "Examples:\r\n"
    "  VORN test              -->  display struct for TEST.DBF\r\n"
    "  VORN test*.dat         -->  display structs files matching TEST*.DAT\r\n"
    "  VORN test > dbf.out    -->  send info to file DBF.OUT\r\n"
    "  VORN /sdf /do *.dat    -->  show the records only in SDF format\r\n"
    "  VORN /id *.*           -->  show the type for any valid files\r\n";

// Its lines, without their line ends.
inline std::vector<std::string_view> UsageLines() {
  std::vector<std::string_view> lines;
  std::string_view rest = kUsageText;
  while (!rest.empty()) {
    std::size_t end = rest.find("\r\n");
    lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace vorn::testing
