/*
 * Runs the built binary in a forked child with chosen arguments, environment, output sink and
 * limits, while the parent gathers its output and ending in a poll loop. Hooks in the options let
 * a test signal, pause or resume the child at a known point of its output. When root asks for an
 * unprivileged run, one scratch area per process supplies a copy of the binary and a directory
 * that user can enter. Around this stand scratch directories for test files, a shared note of
 * cases left out that is emptied when taken, and a guard that turns panics into exceptions.
 */
#include "tests/harness.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/abort.h"

namespace tinct::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. `mkdtemp` overwrites the X's in place, so `path_` is taken
  // from this string only afterwards.
  std::string tmpl =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tinct.XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // Open to the unprivileged user that the permission cases run as.
  ::chmod(tmpl.c_str(), 0755);
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

// The mode is set after the contents are written, so the umask does not narrow it and a read-only
// mode does not hinder the write.
std::string TempDir::write(const std::string& name, std::string_view contents, int mode) const {
  fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
  {
    // The block closes the stream, and so flushes it, before the mode changes and the caller uses
    // the file.
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!f) throw std::runtime_error("cannot write " + p.string());
  }
  ::chmod(p.c_str(), static_cast<mode_t>(mode));
  return p.string();
}

std::string TempDir::mkdir(const std::string& name) const {
  fs::path p = fs::path(path_) / name;
  fs::create_directories(p);
  ::chmod(p.c_str(), 0755);
  return p.string();
}

namespace {

constexpr int kUnprivilegedId = 65534;
constexpr int kSkipStatus = 77;

// In a forked child only: becomes the unprivileged user, or ends the child with kSkipStatus.
void becomeUnprivileged() {
  // The order matters: once the user id is given up, the process may no longer change its groups.
  if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
      ::setuid(kUnprivilegedId) != 0)
    ::_exit(kSkipStatus);
}

enum class Reach { Yes, No, NoUser };

// Asked of the kernel as that user, so that every directory on the way, ACLs and mount
// options count, not just the mode bits of the last one.
Reach unprivilegedCanSearch(const std::string& path) {
  // Changing identity cannot be undone, so a child does it. That child leaves by `_exit`, which
  // runs no static destructors; otherwise it could remove the scratch area its parent still uses.
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    becomeUnprivileged();
    ::_exit(::access(path.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(wstatus)) throw std::runtime_error("reachability probe died");
  if (WEXITSTATUS(wstatus) == kSkipStatus) return Reach::NoUser;
  return WEXITSTATUS(wstatus) == 0 ? Reach::Yes : Reach::No;
}

// The built binary usually sits in a checkout the unprivileged user cannot enter (a home
// directory, a private temporary directory), which would turn every such case into exit
// 127. So those cases run a copy of it from a scratch directory that user can enter, made
// once per test process and removed at its end.
class UnprivilegedArea {
 public:
  static UnprivilegedArea& get() {
    // Built on first use, so runs that keep their privileges pay nothing. If the constructor
    // throws, the next call tries again.
    static UnprivilegedArea area;
    return area;
  }
  bool noUser() const { return noUser_; }
  const std::string& binary() const { return binary_; }

  // A working directory the user can search: `cwd` itself where it is one, or else a copy
  // of it, modes and links kept, which `release` removes after the run.
  std::string workingDirectory(const std::string& cwd) {
    std::string from = fs::absolute(cwd.empty() ? fs::current_path() : fs::path(cwd)).string();
    if (unprivilegedCanSearch(from) == Reach::Yes) return from;
    std::string tmpl = path_ + "/cwd.XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    fs::copy(from, tmpl, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // `mkdtemp` makes a directory only its owner can enter, so the mode of the source replaces
    // that one.
    fs::permissions(tmpl, fs::status(from).permissions());
    return tmpl;
  }
  void release(const std::string& dir) {
    // Only copies made under `path_` go; a directory the user could already reach belongs to the
    // test and stays. Needs `path_` to be set, since an empty one would leave "/" as the prefix,
    // which matches every absolute path.
    if (dir.rfind(path_ + "/", 0) != 0) return;
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  ~UnprivilegedArea() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  UnprivilegedArea(const UnprivilegedArea&) = delete;
  UnprivilegedArea& operator=(const UnprivilegedArea&) = delete;

 private:
  UnprivilegedArea() {
    std::vector<std::string> bases;
    if (const char* t = std::getenv("TMPDIR"); t != nullptr && *t != '\0') bases.emplace_back(t);
    bases.insert(bases.end(), {"/tmp", "/var/tmp", "/dev/shm"});
    std::string tried;
    for (const auto& base : bases) {
      Reach reach = unprivilegedCanSearch(base);
      // The identity cannot be taken on whatever the directory, so the search ends here with
      // `path_` and `binary_` empty.
      if (reach == Reach::NoUser) {
        noUser_ = true;
        return;
      }
      if (reach == Reach::No) {
        tried += " " + base;
        continue;
      }
      std::string tmpl = base + "/tinct-unprivileged.XXXXXX";
      if (::mkdtemp(tmpl.data()) == nullptr) {
        tried += " " + base;
        continue;
      }
      ::chmod(tmpl.c_str(), 0755);
      std::string copy = tmpl + "/tinct";
      fs::copy_file(TINCT_BINARY, copy, fs::copy_options::overwrite_existing);
      ::chmod(copy.c_str(), 0755);
      // A noexec mount shows only here.
      if (unprivilegedCanSearch(copy) == Reach::Yes) {
        // Set only once the copy has proved runnable; a rejected candidate is removed below, as
        // the destructor would not know of it.
        path_ = tmpl;
        binary_ = copy;
        return;
      }
      std::error_code ec;
      fs::remove_all(tmpl, ec);
      tried += " " + base;
    }
    throw std::runtime_error("no directory the unprivileged user can run tinct from; tried" +
                             tried);
  }

  std::string path_;
  std::string binary_;
  bool noUser_ = false;
};

// Returns how many bytes arrived.
std::size_t drain(int fd, std::string* into, bool& open) {
  if (into == nullptr) {
    // What is only counted is moved to /dev/null inside the kernel: gigabytes in seconds.
    static const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // One call moves at most 1 GiB and returns with what is there, so the caller comes back for
    // the rest.
    const ssize_t n = ::splice(fd, nullptr, null, nullptr, std::size_t{1} << 30, SPLICE_F_MOVE);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EINVAL)) {
      open = false;
      return 0;
    }
    if (errno != EINVAL) return 0;  // no splice from this descriptor (a terminal): read it
  }
  // Static to keep a mebibyte off the stack, so two threads must not drain at once.
  static char buf[1 << 20];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) {
    if (into != nullptr) into->append(buf, static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n);
  }
  // An interrupted or empty read also returns 0 but leaves `open` true; the caller must judge the
  // end by `open`, not by the count.
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    open = false;  // a pseudo-terminal ends with EIO once the child has gone
  }
  return 0;
}

// Waits, for at most a second, until `pid` runs its own code rather than a system call, as
// the kernel shows it.
void runningItsOwnCode(int pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
  for (int i = 0; i < 100000; ++i) {
    std::ifstream f(path);
    std::string state;
    // A process that has gone ends the wait as well, so returning does not prove that it runs.
    if (!(f >> state) || state == "running") return;
    ::usleep(10);
  }
}

}  // namespace

bool blockedWritingOutput(int pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
  for (int i = 0; i < 60000; ++i) {
    std::ifstream f(path);
    if (!f) return false;
    std::string number, fd;
    f >> number >> fd;  // "running" while it runs
    // The kernel shows the call's number and then its arguments in hexadecimal, so a write to
    // descriptor 1 begins with the number of `write` and 0x1.
    if (number == std::to_string(SYS_write) && fd == "0x1") return true;
    ::usleep(1000);
  }
  return false;
}

bool endsWithin(int pid, int seconds) {
  for (int i = 0; i < seconds * 100; ++i) {
    // Zeroed because `waitid` also returns 0 when nothing has ended yet; only a matching `si_pid`
    // tells the two apart. WNOWAIT leaves the exit status for the `waitpid` in `runTinct`.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid)
      return true;
    ::usleep(10000);
  }
  return false;
}

RunResult runTinct(const RunOptions& options) {
  RunResult result;
  const bool dropPrivileges = options.unprivileged && ::geteuid() == 0;
  std::string binary = TINCT_BINARY;
  std::string cwd = options.cwd;
  if (dropPrivileges) {
    UnprivilegedArea& area = UnprivilegedArea::get();
    if (area.noUser()) {
      result.skipped = true;
      return result;
    }
    binary = area.binary();
    cwd = area.workingDirectory(options.cwd);
  }
  // Removes the copied directory on every way out, exceptions included. It refers to `cwd`, which
  // is declared earlier and so outlives it.
  struct ReleaseCopy {
    const std::string& dir;
    bool active;
    ~ReleaseCopy() {
      if (active) UnprivilegedArea::get().release(dir);
    }
  } releaseCopy{cwd, dropPrivileges};
  // Close-on-exec keeps the spare pipe ends out of the program; the copies `dup2` makes on
  // descriptors 1 and 2 do not carry the flag.
  int errPipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  int outRead = -1, outWrite = -1;
  if (options.sink == Sink::Pipe || options.sink == Sink::Truncate) {
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    outRead = p[0];
    outWrite = p[1];
  } else if (options.sink == Sink::Terminal) {
    struct termios raw;
    ::cfmakeraw(&raw);
    if (::openpty(&outRead, &outWrite, nullptr, &raw, nullptr) != 0)
      throw std::runtime_error("openpty failed");
    ::fcntl(outRead, F_SETFD, FD_CLOEXEC);
    ::fcntl(outWrite, F_SETFD, FD_CLOEXEC);
  }

  std::vector<std::string> argvStore{binary};
  argvStore.insert(argvStore.end(), options.args.begin(), options.args.end());
  // The environment starts from nothing, so variables of the test process do not reach the child.
  std::vector<std::string> envStore{"PATH=/usr/bin:/bin"};
  if (!options.withoutTerm) envStore.push_back("TERM=xterm");
  for (const auto& [name, value] : options.env)
    if (!name.empty()) envStore.push_back(name + "=" + value);
  // Pointers are taken only when both stores are complete, because a later insertion could move
  // the strings they point into.
  std::vector<char*> argv, envp;
  for (auto& s : argvStore) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : envStore) envp.push_back(s.data());
  envp.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    // A process group whose members have no parent in another group of the session ignores the
    // default stop of SIGTSTP. In its own group the child has such a parent.
    if (options.onStop) ::setpgid(0, 0);
    ::dup2(errPipe[1], 2);
    switch (options.sink) {
      case Sink::Pipe:
      case Sink::Truncate:
      case Sink::Terminal:
        ::dup2(outWrite, 1);
        break;
      case Sink::DevFull: {
        int fd = ::open("/dev/full", O_WRONLY);
        ::dup2(fd, 1);
        break;
      }
      case Sink::Closed:
        ::close(1);
        break;
    }
    // Done before the privileges go. A failure ends with 127, the same status as a failed
    // `execve`.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    if (dropPrivileges) becomeUnprivileged();
    if (options.addressSpace > 0) {
      const struct rlimit limit = {options.addressSpace, options.addressSpace};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(errPipe[1]);
  // While the parent held a write end, its reads would never come to an end of file.
  if (outWrite >= 0) ::close(outWrite);

  bool outOpen = outRead >= 0, errOpen = true, firstOutputSeen = false, signalSent = false,
       paused = false;
  while (outOpen || errOpen) {
    struct pollfd fds[2];
    int count = 0;
    if (outOpen) fds[count++] = {outRead, POLLIN, 0};
    if (errOpen) fds[count++] = {errPipe[0], POLLIN, 0};
    // A stop makes no descriptor ready, so with `onStop` the wait ends every 20 ms to look for
    // one; otherwise it lasts until something arrives.
    const int ready = ::poll(fds, static_cast<nfds_t>(count), options.onStop ? 20 : -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) {
      // Quiet for a while: everything written so far has been read.
      siginfo_t info{};
      // Asks for stops only, which leaves the exit to `waitpid`, and takes the notice, so that
      // each stop is counted once.
      if (::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOHANG) == 0 &&
          info.si_pid == pid) {
        result.outAtStops.push_back(result.outBytes);
        options.onStop(pid);
      }
      continue;
    }
    for (int i = 0; i < count; ++i) {
      // A hang-up without data counts too: draining it is what marks the stream as ended.
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == outRead) {
        result.outBytes += drain(outRead, options.discard ? nullptr : &result.out, outOpen);
        if (result.outBytes > 0 && options.onFirstOutput && !firstOutputSeen) {
          firstOutputSeen = true;
          options.onFirstOutput();
        }
        // The thresholds are lower bounds, as one drain may bring far more than was asked for.
        // With /dev/full or a closed descriptor this branch is never entered, so no output hook or
        // signal fires.
        if (options.whilePaused && !paused && result.outBytes >= options.pauseAfter) {
          paused = true;
          if (!blockedWritingOutput(pid)) {
            ::kill(pid, SIGKILL);
            throw std::runtime_error("the child was never seen blocked writing its output");
          }
          options.whilePaused(pid);
        }
        if (options.sendSignal != 0 && !signalSent && result.outBytes >= options.sendSignalAfter) {
          signalSent = true;
          if (options.signalBetweenWrites) runningItsOwnCode(pid);
          ::kill(pid, options.sendSignal);
        }
        // With its only reader gone, the child's next write raises SIGPIPE, whose default action
        // was restored before the exec. The -1 prevents a second close after the loop.
        if (options.sink == Sink::Truncate && result.outBytes > 0) {
          ::close(outRead);
          outRead = -1;
          outOpen = false;
        }
      } else {
        drain(errPipe[0], &result.err, errOpen);
      }
    }
  }
  if (outRead >= 0) ::close(outRead);
  ::close(errPipe[0]);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
    // Status 77 means a skip only when privileges were to be dropped; in other runs it is the
    // program's own.
    result.skipped = dropPrivileges && result.status == kSkipStatus;
  } else if (WIFSIGNALED(wstatus)) {
    result.signal = WTERMSIG(wstatus);
  }
  return result;
}

namespace {
std::string casesLeftOut;
}  // namespace

void leaveCaseOut(const std::string& name, const std::string& reason) {
  // Two cases read as "a: reason; b: reason" on one line.
  if (!casesLeftOut.empty()) casesLeftOut += "; ";
  casesLeftOut += name + ": " + reason;
}

std::string takeCasesLeftOut() {
  // Emptying the note while returning it keeps one test's cases from skipping the next.
  return std::exchange(casesLeftOut, {});
}

bool skippedUnprivileged(const RunResult& r, const std::string& name) {
  if (r.skipped) leaveCaseOut(name, "cannot run as an unprivileged user");
  return r.skipped;
}

namespace {
[[noreturn]] void throwPanic(std::string_view text) {
  throw PanicError(std::string(text));
}
}  // namespace

CatchPanics::CatchPanics() {
  setPanicHandler(throwPanic);
}
// Clears the handler instead of restoring an earlier one, so guards must not be nested: the end of
// the inner one would disarm the outer.
CatchPanics::~CatchPanics() {
  setPanicHandler(nullptr);
}

}  // namespace tinct::test
