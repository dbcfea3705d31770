// Running the built tinct as a user would, and catching failures in-process.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tinct::test {

/// A scratch working directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  /// Writes `contents` to `name` under the directory, making parent directories.
  std::string write(const std::string& name, std::string_view contents, int mode = 0644) const;
  std::string mkdir(const std::string& name) const;

 private:
  std::string path_;
};

/// Where the child's standard output goes.
enum class Sink {
  Pipe,      ///< a pipe read to the end
  Terminal,  ///< a pseudo-terminal in raw mode, so that bytes pass untranslated
  DevFull,   ///< /dev/full: every write fails
  Closed,    ///< descriptor 1 closed
  Truncate,  ///< a pipe whose reader closes after the first bytes
};

struct RunOptions {
  std::vector<std::string> args;
  std::string cwd;
  Sink sink = Sink::Pipe;
  /// Extra environment on top of PATH and TERM=xterm; a pair with an empty name is ignored.
  std::vector<std::pair<std::string, std::string>> env;
  bool withoutTerm = false;
  /// Run as an unprivileged user when the tests run as root: a copy of the binary in a
  /// directory that user can enter, in `cwd`, or in a copy of it where the user cannot reach
  /// `cwd` (so arguments should be relative to it).
  bool unprivileged = false;
  /// Count the output instead of keeping it, for outputs too large to hold.
  bool discard = false;
  /// Called once, as soon as the first output has arrived, while the child runs on.
  std::function<void()> onFirstOutput;
  /// The child's address-space limit in bytes (RLIMIT_AS); 0 for none.
  std::uint64_t addressSpace = 0;
  /// Sent to the child once, as soon as `sendSignalAfter` bytes of output have arrived.
  int sendSignal = 0;
  std::uint64_t sendSignalAfter = 0;
  /// Sends it only once the child is seen running its own code, between two system calls:
  /// a signal that arrives outside any write, not during one.
  bool signalBetweenWrites = false;
  /// Once `pauseAfter` bytes of output have arrived, nothing more is read until the child
  /// is blocked writing to its standard output; `whilePaused` is then called with its pid,
  /// and reading goes on. A point known to be reached, not a moment guessed by timing.
  std::uint64_t pauseAfter = 0;
  std::function<void(int pid)> whilePaused;
  /// Called with the child's pid each time it is seen stopped, once all it wrote before
  /// it stopped has been read. The child then runs in a process group of its own, so that
  /// a stop signal stops it.
  std::function<void(int pid)> onStop;
};

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  ///< exit status, or -1 when ended by a signal
  int signal = 0;
  std::uint64_t outBytes = 0;             ///< every byte that arrived, kept or not
  bool skipped = false;                   ///< the unprivileged user could not be taken on
  std::vector<std::uint64_t> outAtStops;  ///< bytes that had arrived at each stop seen
  std::string firstErrLine() const { return err.substr(0, err.find('\n')); }
};

/// Waits until process `pid` is blocked in a write to its standard output, as the kernel
/// shows it; false when that is not seen within a minute or the process has gone.
bool blockedWritingOutput(int pid);

/// Waits until child `pid` has ended, without reaping it, for at most `seconds`; false when
/// it runs on. A bound for tests that would otherwise hang on a process that never ends,
/// not a measure of time.
bool endsWithin(int pid, int seconds);

/// Runs the built binary with `options` and collects everything it wrote.
RunResult runTinct(const RunOptions& options);

/// Leaves a case of a table out, with its reason: `TINCT_SKIP_IF_CASES_LEFT_OUT` at the end
/// of the test then marks it skipped, so that a case left out shows in the results instead
/// of passing silently, while the other cases have run.
void leaveCaseOut(const std::string& name, const std::string& reason);

/// The cases left out since the last call, as one line, and none any longer.
std::string takeCasesLeftOut();

/// Ends the test as skipped when any of its cases was left out.
#define TINCT_SKIP_IF_CASES_LEFT_OUT()                                             \
  do {                                                                             \
    if (const std::string left = ::tinct::test::takeCasesLeftOut(); !left.empty()) \
      GTEST_SKIP() << left;                                                        \
  } while (0)

/// True, with the case left out, when `r` could not run as the unprivileged user: root
/// reads everything, so such a case has nothing to show.
bool skippedUnprivileged(const RunResult& r, const std::string& name);

/// What a failure turns into while `CatchPanics` is alive.
struct PanicError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Makes the abort path throw `PanicError` instead of ending the test process.
class CatchPanics {
 public:
  CatchPanics();
  ~CatchPanics();
};

}  // namespace tinct::test
