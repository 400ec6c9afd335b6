// The usage screen: 23 lines, each short enough for an 80-column screen, so it fits without scrolling.
#include "app/usage.h"

#include <string>

#include "app/console_route.h"

namespace vorn {
namespace {

constexpr std::string_view kUsageLines[] = {
    "VORN.EXE (v1.01) - the DBF structure and record output program",
    "Copyright (C) 2026 the VORN developers",
    "",
    "To use, type: VORN <Options> <FileNames>",
    "where <Options> are any of the valid options shown below and <FileNames> are",
    "the names of any DBF or index files.  With no extension, .DBF is assumed.",
    "",
    "Options:",
    "  /p         pause at each screen",
    "  /a         automatically skip any non DBF or non index files",
    "  /id        show only the file type (DBF, NDX, NTX, FDX, IDX)",
    "  /d         dump the DBF records in tabular format",
    "  /do        dump the records only, do not show DBF structure",
    "  /sdf       dump records in SDF format",
    "  /dlm[?]    dump records in space delimited or ? delimited format",
    "  /? or /h   show this screen",
    "",
    "Examples:",
    "  VORN test              -->  display struct for TEST.DBF",
    "  VORN test*.dat         -->  display structs files matching TEST*.DAT",
    "  VORN test > dbf.out    -->  send info to file DBF.OUT",
    "  VORN /sdf /do *.dat    -->  show the records only in SDF format",
    "  VORN /id *.*           -->  show the type for any valid files",
};

}  // namespace

void ShowUsage(Run& run) {
  run.platform.screen.ClearScreen();
  std::string text;
  for (std::string_view line : kUsageLines) {
    text += line;
    text += "\r\n";
  }
  ConsoleWrite(run, text);
}

}  // namespace vorn
