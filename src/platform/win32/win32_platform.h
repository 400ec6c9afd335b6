// The real platform of Windows, as main builds it: the report output, the screen that flushes it, the files,
// and the character sets.
#pragma once

#include "platform/platform.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_characters.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_report_output.h"
#include "platform/win32/win32_screen.h"

namespace vorn {

struct Win32Platform {
  Win32OutputSink sink;
  BufferedOutput output{sink};  // after its sink, so that its last flush reaches a whole one
  Win32Screen screen{output};
  Win32Files files;
  Win32Characters characters;

  Platform Interfaces() { return Platform{files, output, screen, characters}; }
};

}  // namespace vorn
