// The lowest free descriptor is the one an open takes, so the closed ones are filled in order.
#include "platform/posix/standard_descriptors.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace vorn {

StandardDescriptors::StandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int taken = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (taken >= 0 && taken != fd) {
      dup2(taken, fd);
      close(taken);
    }
    if (fd == 1) outputWasClosed = true;
  }
}

}  // namespace vorn
