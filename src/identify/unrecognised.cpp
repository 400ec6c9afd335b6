// The questions go to the screen even when standard output is redirected, and are never paged.
#include "identify/unrecognised.h"

#include "format/text.h"
#include "output/console_route.h"

namespace vorn {
namespace {

char UpperKey(int key) {
  std::string text = ToUpper(CharText(key));
  return text.empty() ? ' ' : text[0];
}

}  // namespace

char AskForFileType(Run& run) {
  const std::string& path = run.current.currentPath;
  run.consoleMode = ConsoleMode::Display;
  ConsoleWrite(run, "\r\n");
  ConsoleWrite(run, "WARNING: " + path + " does not appear to be a valid DBF or index file.\r\n");
  ConsoleWrite(run, "OK to skip this file (y,n)? ");
  run.platform.ShowCursor();
  char typeCode = ' ';
  if (UpperKey(run.platform.WaitKey()) == 'N') {
    ConsoleWrite(run, "\r\nWhat type of should " + path + " be dumped as (Dbf, nTx, Ndx, Fdx, Idx)? ");
    typeCode = UpperKey(run.platform.WaitKey());
  }
  run.platform.HideCursor();
  ConsoleWrite(run, "\r\n");
  run.consoleMode = ConsoleMode::StandardOutput;
  return typeCode;
}

}  // namespace vorn
