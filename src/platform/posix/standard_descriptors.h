// Standard input, output and error that the caller closed (`vorn <&-`, `>&-`) are taken by /dev/null at once,
// so that no file VORN opens later can become one of them.
#pragma once

namespace vorn {

struct StandardDescriptors {
  StandardDescriptors();
  bool outputWasClosed = false;  // writes to standard output then fail, as they would on the closed descriptor
};

}  // namespace vorn
