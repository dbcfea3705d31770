// Ending on a signal without leaving the terminal in a colour or inside a sequence.
#pragma once

#include <cstddef>
#include <string_view>

namespace tinct {

/// From now on SIGINT, SIGTERM and SIGHUP, unless ignored when the run began, end the run
/// by that same signal once standard output is left between two characters: a write in
/// flight is finished first, then `reset` is written when any output was. A second signal
/// while a write is being finished ends the run at once, after the reset. SIGTSTP stops
/// the run the same way, the write in flight finished and `reset` written, and the run
/// goes on where it was when it is continued. `reset` must outlive the run.
void resetColorOnSignals(std::string_view reset);

/// Held across each write of whole frames, so that a signal waits for the bytes it would
/// otherwise cut in two; when one arrived meanwhile, the run ends as it asks once the write
/// is done.
class WholeWrite {
 public:
  /// `bytes`: how many are to be written; none leaves the terminal as it was.
  explicit WholeWrite(std::size_t bytes);
  ~WholeWrite();
  WholeWrite(const WholeWrite&) = delete;
  WholeWrite& operator=(const WholeWrite&) = delete;
};

}  // namespace tinct
