// The operating system as VORN reaches it: four small interfaces, handed out together by whoever builds
// the run (main for the real system, the tests for the in-memory one).
#pragma once

#include "platform/characters.h"
#include "platform/files.h"
#include "platform/report_output.h"
#include "platform/screen.h"

namespace vorn {

struct Platform {
  FileSystem& files;
  ReportOutput& output;
  Screen& screen;
  Characters& characters;
};

}  // namespace vorn
