// Ending on a signal without leaving the terminal in a colour or inside a sequence.
#pragma once

#include <cstddef>
#include <string_view>

namespace tinct {

/// From now on every signal that would end the process by default and that it may catch
/// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
/// SIGXFSZ, SIGIO, SIGPWR, SIGSTKFLT and the real-time ones), unless ignored when the run
/// began, ends the run by that same signal once standard output is left between two frames:
/// a write cut by it writes the rest of the frame it was in, then `reset` is written when
/// any output was. A terminal that takes no more (stopped by Ctrl-S, a stalled connection)
/// is given a fifth of a second for that; then, or at a second such signal, the run ends
/// at once with what the terminal took. SIGTSTP stops the run the same way, the write in flight
/// finished and `reset` written, and the run goes on where it was when it is continued.
/// Faults of tinct's own (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT) and
/// SIGPIPE, whose reader is gone, keep their own action. `reset` must outlive the run.
void resetColorOnSignals(std::string_view reset);

/// Writes `bytes`, whole frames each ending in the `reset` given above (or any bytes when
/// there is none), to `fd`. Returns 0, or the errno of the first write refused. A signal
/// that ends the run and arrives meanwhile ends it as said above, from within this call.
int writeFrames(int fd, std::string_view bytes);

}  // namespace tinct
