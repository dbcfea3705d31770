// Ending and stopping on a signal: the write in flight is finished, the reset comes after.
#include "platform/signals.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tinct {
namespace {

// In a child: a signal that arrives while a write is under way waits for it; the reset is
// then written and the child ends by that signal. A signal between writes ends it at once.
TEST(SignalsTest, AnEndingWaitsForTheWriteInFlightAndWritesTheResetAfterIt) {
  for (bool inFlight : {true, false}) {
    SCOPED_TRACE(inFlight ? "during a write" : "between writes");
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(p[1], 1);
      resetColorOnSignals("<reset>");
      {
        const WholeWrite whole(5);
        if (inFlight) ::raise(SIGTERM);  // held until the write is done
        if (::write(1, "frame", 5) != 5) ::_exit(3);
      }
      if (!inFlight) ::raise(SIGTERM);
      ::_exit(4);  // not reached: the signal ends the child
    }
    ::close(p[1]);
    std::string got;
    char buf[64];
    for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;) got.append(buf, std::size_t(n));
    ::close(p[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), SIGTERM);
    }
    EXPECT_EQ(got, "frame<reset>");
  }
}

}  // namespace
}  // namespace tinct
