// The operating system as VORN reaches it: three small interfaces, handed out together by whoever builds
// the run (main for the real system, the tests for the in-memory one).
#pragma once

#include "platform/files.h"
#include "platform/report_output.h"
#include "platform/screen.h"

namespace vorn {

struct Platform {
  FileSystem& files;
  ReportOutput& output;
  Screen& screen;
};

}  // namespace vorn
