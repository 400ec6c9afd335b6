// The options of one run, set only while the leading option words are read.
#pragma once

namespace vorn {

struct RunOptions {
  bool pause = false;
  bool dump = false;
  bool dumpOnly = false;
  bool sdf = false;
  bool delimited = false;
  bool autoSkip = false;
  bool idOnly = false;
  char delimiter = ' ';
};

}  // namespace vorn
