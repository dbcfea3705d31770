#include "platform/signals.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace tinct {
namespace {

// How long an ending waits for a terminal that takes no more bytes: long enough for one
// that still reads, however slowly, to take the rest of a frame and the reset; short enough
// to feel at once to whoever pressed Ctrl-C.
constexpr suseconds_t kEndingGraceMicroseconds = 200 * 1000;

// Besides the real-time signals, every signal whose default action ends the process but
// those that tell of a fault of tinct's own, after which the faulting instruction would
// run again, and SIGPIPE, after which no reader is left to reset.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM,  SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,  SIGXCPU,
                                  SIGXFSZ, SIGIO,   SIGPWR,    SIGSTKFLT};

// Shared with the handler, so only flags of the one type a handler may touch.
volatile std::sig_atomic_t installed = 0;
volatile std::sig_atomic_t inFlight = 0;     // frames are being written
volatile std::sig_atomic_t wrote = 0;        // some output may have reached the terminal
volatile std::sig_atomic_t stopPending = 0;  // a stop to take once the write is done
volatile std::sig_atomic_t ending = 0;       // the signal the run ends by, once one came
const char* resetBytes = nullptr;            // what leaves the terminal in no colour
std::size_t resetSize = 0;
sigset_t endingSignals;
struct sigaction endingAction {};
struct sigaction stopAction {};

// Async-signal-safe throughout, as is all that follows: it runs in the handler as well as
// after a write.

[[noreturn]] void endNow(int sig) {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);  // held until it is unblocked, then taken by its default action
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
  _exit(128 + sig);  // only when the default action did not end the process
}

// Writes as much of [p, p + n) as the terminal takes; only the deadline ends a write that
// waits, and a failure the attempt.
void writeWhatIsTaken(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal may be gone: nothing left to reset
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// From here on the run ends by `sig`: a second ending, or the deadline's SIGALRM, ends it
// at once, whatever write it cuts.
void beginEnding(int sig) {
  ending = sig;
  sigaction(SIGALRM, &endingAction, nullptr);  // ignored when the run began or not: the deadline
  struct itimerval grace {};
  grace.it_value.tv_usec = kEndingGraceMicroseconds;
  setitimer(ITIMER_REAL, &grace, nullptr);
  sigprocmask(SIG_UNBLOCK, &endingSignals, nullptr);
}

bool resetAt(const char* p) {
  for (std::size_t i = 0; i < resetSize; ++i)
    if (p[i] != resetBytes[i]) return false;
  return true;
}

// Ends the run by `ending`, writing first, as far as the terminal takes them before the
// deadline, the rest of the frame that [begin, from) ended inside of, if any, and the reset.
// Every frame ends with the reset, and no reset appears inside one.
[[noreturn]] void finishEnding(int fd, const char* begin, const char* from, const char* end) {
  const char* frameEnd = from;
  const bool betweenFrames =
      from == begin || (resetSize > 0 && static_cast<std::size_t>(from - begin) >= resetSize &&
                        resetAt(from - resetSize));
  if (!betweenFrames) {
    frameEnd = end;
    const char* at =
        from - begin >= static_cast<std::ptrdiff_t>(resetSize) ? from - resetSize + 1 : begin;
    for (; resetSize > 0 && at + resetSize <= end; ++at) {
      if (resetAt(at)) {
        frameEnd = at + resetSize;
        break;
      }
    }
  }
  writeWhatIsTaken(fd, from, static_cast<std::size_t>(frameEnd - from));
  if (wrote != 0) writeWhatIsTaken(fd, resetBytes, resetSize);
  endNow(ending);
}

// A stop (Ctrl-Z) leaves the terminal as an ending does, between two frames and in no
// colour, so that the shell's own lines after it are not coloured; once continued, the
// run goes on where it was and writes what it would have written.
void stopNow() {
  // The reset may wait on a terminal that takes nothing: an ending may cut into it.
  sigset_t old;
  sigprocmask(SIG_UNBLOCK, &endingSignals, &old);
  if (wrote != 0) writeFrames(1, std::string_view(resetBytes, resetSize));
  sigprocmask(SIG_BLOCK, &endingSignals, nullptr);  // no ending between the reset and the stop
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // returns once continued
  sigaction(SIGTSTP, &stopAction, nullptr);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void onSignal(int sig) {
  const int saved = errno;
  if (ending != 0) {
    if (sig != SIGTSTP) endNow(ending);  // a second ending, or the deadline: at once
  } else if (sig == SIGTSTP) {
    if (inFlight != 0)
      stopPending = 1;
    else
      stopNow();
  } else {
    beginEnding(sig);
    // Between two writes the terminal stands between two frames. Within one, the write this
    // signal cut short finishes the frame and ends the run.
    if (inFlight == 0) {
      if (wrote != 0) writeWhatIsTaken(1, resetBytes, resetSize);
      endNow(sig);
    }
  }
  errno = saved;
}

}  // namespace

void resetColorOnSignals(std::string_view reset) {
  if (installed != 0) return;
  installed = 1;
  resetBytes = reset.data();
  resetSize = reset.size();
  sigemptyset(&endingSignals);
  for (int sig : kEndingSignals) sigaddset(&endingSignals, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&endingSignals, sig);
  endingAction.sa_handler = onSignal;
  endingAction.sa_mask = endingSignals;
  sigaddset(&endingAction.sa_mask, SIGTSTP);
  // An ending cuts a write short, so that its rest is written with a deadline; nothing
  // else is under way when one comes, as the handler then ends the run itself.
  endingAction.sa_flags = 0;
  // A stop lets reads and writes cut short by it go on where they were.
  stopAction = endingAction;
  stopAction.sa_flags = SA_RESTART;
  for (int sig = 1; sig < NSIG; ++sig) {
    const bool stop = sig == SIGTSTP;
    if (!stop && sigismember(&endingSignals, sig) != 1) continue;
    struct sigaction old {};
    // A signal the run was started with ignored stays ignored, as a background job's are.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, stop ? &stopAction : &endingAction, nullptr);
  }
}

int writeFrames(int fd, std::string_view bytes) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const char* p = begin;
  inFlight = 1;
  if (!bytes.empty()) wrote = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  int err = 0;
  while (p < end) {
    if (ending != 0) finishEnding(fd, begin, p, end);
    ssize_t w = ::write(fd, p, static_cast<std::size_t>(end - p));
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    p += w;
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  inFlight = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (ending != 0) finishEnding(fd, begin, p, end);
  if (stopPending != 0) {
    stopPending = 0;  // the handler may take a new one from here on; this one is taken once
    stopNow();
  }
  return err;
}

}  // namespace tinct
