#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "color.h"

namespace tinct {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Shared with the handler, so only flags of the one type a handler may touch.
volatile std::sig_atomic_t installed = 0;
volatile std::sig_atomic_t inFlight = 0;  // a write of whole frames is under way
volatile std::sig_atomic_t wrote = 0;     // some output may have reached the terminal
volatile std::sig_atomic_t pending = 0;   // the signal that ends the run once the write is done

// Async-signal-safe throughout: it runs in the handler as well as after a write.
[[noreturn]] void endBy(int sig) {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);  // no second ending may cut into this one
  if (wrote != 0) {
    const char* p = kReset.data();
    std::size_t n = kReset.size();
    while (n > 0) {
      ssize_t w = ::write(1, p, n);
      if (w <= 0) break;  // the terminal may be gone: nothing left to reset
      p += w;
      n -= static_cast<std::size_t>(w);
    }
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
  raise(sig);
  _exit(128 + sig);  // only when the default action did not end the process
}

void onSignal(int sig) {
  if (inFlight == 0 || pending != 0) endBy(sig);
  pending = sig;
}

}  // namespace

void resetColorOnSignals() {
  if (installed != 0) return;
  installed = 1;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
  // Reads and writes cut short by the handler go on where they were.
  action.sa_flags = SA_RESTART;
  for (int sig : kSignals) {
    struct sigaction old {};
    // A signal the run was started with ignored stays ignored, as a background job's are.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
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
  if (pending != 0) endBy(pending);
}

}  // namespace tinct
