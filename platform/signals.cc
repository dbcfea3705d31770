#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace tinct {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Shared with the handler, so only flags of the one type a handler may touch.
volatile std::sig_atomic_t installed = 0;
volatile std::sig_atomic_t inFlight = 0;  // a write of whole frames is under way
volatile std::sig_atomic_t wrote = 0;     // some output may have reached the terminal
volatile std::sig_atomic_t pending = 0;   // the signal to act on once the write is done
const char* resetBytes = nullptr;         // what leaves the terminal in no colour
std::size_t resetSize = 0;
struct sigaction handling {};

// Async-signal-safe throughout, as is all that follows: it runs in the handler as well as
// after a write.
void writeReset() {
  if (wrote == 0) return;
  const char* p = resetBytes;
  std::size_t n = resetSize;
  while (n > 0) {
    ssize_t w = ::write(1, p, n);
    if (w <= 0) break;  // the terminal may be gone: nothing left to reset
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Takes the default action of `sig` now: the reset first, then the signal raised again
// with its default action and unblocked.
void actByDefault(int sig) {
  writeReset();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
  raise(sig);
}

[[noreturn]] void endBy(int sig) {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);  // no second ending may cut into this one
  actByDefault(sig);
  _exit(128 + sig);  // only when the default action did not end the process
}

// A stop (Ctrl-Z) leaves the terminal as an ending does, between two characters and in no
// colour, so that the shell's own lines after it are not coloured; once continued, the
// run goes on where it was and writes what it would have written.
void stopNow() {
  sigset_t blocked, old;
  sigemptyset(&blocked);
  for (int sig : kEndingSignals) sigaddset(&blocked, sig);
  sigprocmask(SIG_BLOCK, &blocked, &old);
  actByDefault(SIGTSTP);  // returns once continued
  sigaction(SIGTSTP, &handling, nullptr);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void onSignal(int sig) {
  const int saved = errno;
  if (inFlight == 0) {
    if (sig == SIGTSTP)
      stopNow();
    else
      endBy(sig);
  } else if (sig != SIGTSTP) {
    if (pending != 0 && pending != SIGTSTP) endBy(sig);  // a second ending: at once
    pending = sig;                                       // an ending outranks a stop
  } else if (pending == 0) {
    pending = sig;
  }
  errno = saved;
}

}  // namespace

void resetColorOnSignals(std::string_view reset) {
  if (installed != 0) return;
  installed = 1;
  resetBytes = reset.data();
  resetSize = reset.size();
  handling.sa_handler = onSignal;
  sigemptyset(&handling.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&handling.sa_mask, sig);
  sigaddset(&handling.sa_mask, SIGTSTP);
  // Reads and writes cut short by the handler go on where they were.
  handling.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGTSTP}) {
    struct sigaction old {};
    // A signal the run was started with ignored stays ignored, as a background job's are.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &handling, nullptr);
  }
}

WholeWrite::WholeWrite(std::size_t bytes) {
  inFlight = 1;
  if (bytes > 0) wrote = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

WholeWrite::~WholeWrite() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  inFlight = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const int sig = pending;
  if (sig == 0) return;
  if (sig != SIGTSTP) endBy(sig);
  // The handler may take a new one from here on; the stop is taken once.
  pending = 0;
  stopNow();
}

}  // namespace tinct
