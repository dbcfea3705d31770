// Ending and stopping on a signal: the frame in flight is finished, the reset comes after,
// and a reader that takes nothing more cannot hold the ending back.
#include "platform/signals.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/harness.h"

namespace tinct {
namespace {

constexpr std::string_view kTestReset = "<r>";

// Frames as the printer writes them: an opening, a character, the reset.
std::string frames(std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += "[" + std::string(1, char('a' + i % 26)) + "<r>";
  return s;
}

// True when `got` is whole frames of `sent`, then the reset.
bool wholeFramesThenReset(const std::string& got, const std::string& sent) {
  if (got.size() < kTestReset.size() || got.size() - kTestReset.size() > sent.size()) return false;
  const std::size_t cut = got.size() - kTestReset.size();
  return got.compare(cut, std::string::npos, kTestReset) == 0 && cut % 5 == 0 &&
         sent.compare(0, cut, got, 0, cut) == 0;
}

struct Child {
  pid_t pid;
  int out;  // what the child writes to its standard output
};

// A child whose standard output is a pipe: it writes `bytes` as frames, after raising
// `raiseFirst` if not 0, and then raises `raiseAfter` if not 0.
Child writingChild(const std::string& bytes, int raiseFirst, int raiseAfter) {
  int p[2];
  EXPECT_EQ(::pipe(p), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(p[1], 1);
    ::close(p[0]);
    resetColorOnSignals(kTestReset);
    if (raiseFirst != 0) ::raise(raiseFirst);  // between writes: at once
    if (writeFrames(1, bytes) != 0) ::_exit(3);
    if (raiseAfter != 0) ::raise(raiseAfter);
    ::_exit(4);
  }
  ::close(p[1]);
  return {pid, p[0]};
}

std::string readAll(int fd) {
  std::string got;
  char buf[1 << 16];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, std::size_t(n));
  ::close(fd);
  return got;
}

int endingSignal(pid_t pid) {
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

// Between two writes, the reset is written at once and the run ends by the signal.
TEST(SignalsTest, AnEndingBetweenWritesWritesTheResetAndEndsByThatSignal) {
  for (int sig : {SIGTERM, SIGQUIT, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(sig);
    const std::string sent = frames(10);
    Child c = writingChild(sent, 0, sig);
    EXPECT_EQ(readAll(c.out), sent + std::string(kTestReset));
    EXPECT_EQ(endingSignal(c.pid), sig);
  }
}

// A write blocked on a reader that has stopped reading: one ending signal, or two, end the
// child although the reader takes nothing more; once it reads again, what it gets is whole
// frames, then the reset where the child could write it before its deadline.
TEST(SignalsTest, AnEndingDuringABlockedWriteEndsWhileTheReaderTakesNothing) {
  struct Case {
    const char* name;
    int first, second;
    bool readerReturns;  // reads on after the signal, before the deadline
  };
  for (const Case& c : {Case{"one signal, reader gone quiet", SIGTERM, 0, false},
                        Case{"two signals, reader gone quiet", SIGINT, SIGTERM, false},
                        Case{"one signal, reader back", SIGHUP, 0, true}}) {
    SCOPED_TRACE(c.name);
    // Far more than a pipe holds, so that the write blocks.
    const std::string sent = frames(200000);
    Child child = writingChild(sent, 0, 0);
    ASSERT_TRUE(test::blockedWritingOutput(child.pid));
    ::kill(child.pid, c.first);
    if (c.second != 0) ::kill(child.pid, c.second);
    std::string got;
    if (c.readerReturns) {
      got = readAll(child.out);
    } else {
      const bool ended = test::endsWithin(child.pid, 30);
      if (!ended) ::kill(child.pid, SIGKILL);
      EXPECT_TRUE(ended);
      got = readAll(child.out);
    }
    EXPECT_EQ(endingSignal(child.pid), c.first);
    ASSERT_LT(got.size(), sent.size());
    if (c.readerReturns) {
      // The rest of the frame the signal cut, and the reset, not the rest of the buffer.
      EXPECT_TRUE(wholeFramesThenReset(got, sent)) << got.size();
    } else {
      // What the pipe held when the write blocked, nothing invented.
      EXPECT_GT(got.size(), 0u);
      EXPECT_TRUE(sent.compare(0, got.size(), got) == 0);
    }
  }
}

}  // namespace
}  // namespace tinct
