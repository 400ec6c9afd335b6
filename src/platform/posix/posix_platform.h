// The real platform of a POSIX system, as main builds it: the report output, the screen that flushes it,
// the files, and the character sets.
#pragma once

#include "platform/platform.h"
#include "platform/posix/posix_characters.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_report_output.h"
#include "platform/posix/posix_screen.h"
#include "platform/posix/standard_descriptors.h"

namespace vorn {

struct PosixPlatform {
  StandardDescriptors standard;  // first: before anything else opens a file
  PosixOutputSink sink{standard.outputWasClosed};
  BufferedOutput output{sink};  // after its sink, so that its last flush reaches a whole one
  PosixScreen screen{output};
  PosixFiles files;
  PosixCharacters characters;

  Platform Interfaces() { return Platform{files, output, screen, characters}; }
};

}  // namespace vorn
