// Whether a descriptor is a terminal, asked the way the terminal driver answers it.
#pragma once

namespace tinct {

/// True when the terminal-attributes query on `fd` succeeds.
bool isTerminal(int fd);

}  // namespace tinct
