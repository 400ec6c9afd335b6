// The questions go to the screen even when standard output is redirected, and are never paged.
#include "app/questions.h"

#include "text/text.h"

namespace vorn {
namespace {

char UpperKey(int key) {
  std::string text = ToUpper(CharText(key));
  return text.empty() ? ' ' : text[0];
}

}  // namespace

FileKind AskForFileType(Run& run, std::string_view wideType) {
  Screen& screen = run.platform.screen;
  run.consoleMode = ConsoleMode::Display;
  std::string path = ConsoleName(run, run.current.currentPath);
  ConsoleWrite(run, "\r\n");
  ConsoleWrite(run, "WARNING: " + path + " does not appear to be a valid DBF or index file.\r\n");
  if (!wideType.empty()) ConsoleWrite(run, "With /x it reads as " + std::string(wideType) + ".\r\n");
  std::string skip = "OK to skip this file (y,n)? ";
  ConsoleWrite(run, skip);
  screen.ShowCursor();
  FileKind kind = FileKind::NotRecognised;
  if (UpperKey(screen.WaitKey(skip)) == 'N') {
    Recognition recognition = run.options.allVersions ? Recognition::Wide : Recognition::Plain;
    std::string type = "What type of should " + path + " be dumped as (" + KindChoices(recognition) + ")? ";
    ConsoleWrite(run, "\r\n" + type);
    kind = KindOfLetter(UpperKey(screen.WaitKey(type)), recognition);
  }
  screen.HideCursor();
  ConsoleWrite(run, "\r\n");
  run.consoleMode = ConsoleMode::StandardOutput;
  return kind;
}

}  // namespace vorn
