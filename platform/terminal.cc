/*
 * Probes a descriptor with tcgetattr, so a closed one also gives false.
 */
#include "platform/terminal.h"

#include <termios.h>

namespace tinct {

bool isTerminal(int fd) {
  struct termios attrs;
  return ::tcgetattr(fd, &attrs) == 0;
}

}  // namespace tinct
