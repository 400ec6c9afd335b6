// The real platform of a POSIX system, as main builds it: the report output, the screen that flushes it,
// and the files.
#pragma once

#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_report_output.h"
#include "platform/posix/posix_screen.h"

namespace vorn {

struct PosixPlatform {
  PosixReportOutput output;
  PosixScreen screen{output};
  PosixFiles files;

  Platform Interfaces() { return Platform{files, output, screen}; }
};

}  // namespace vorn
