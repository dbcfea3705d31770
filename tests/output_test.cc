// Standard output's buffer: bytes in order, refused writes and closes as failures.
#include "platform/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/harness.h"

namespace tinct::test {
namespace {

// Small and large writes, flushes and direct writes interleaved, arrive in order, and a
// descriptor that refuses them is a failure that names it.
TEST(OutputTest, BytesArriveInOrderAndARefusedWriteIsAFailure) {
  CatchPanics catching;
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  std::string expected;
  {
    Output out(p[1], "pipe", 16);
    for (const std::string& piece :
         {std::string("ab"), std::string(40, 'x'), std::string("cd"), std::string(15, 'y')}) {
      out.write(piece);
      expected += piece;
    }
    char* room = out.room(8);
    std::memcpy(room, "12345678", 8);
    out.commit(room + 8);
    expected += "12345678";
    out.flush();
    out.write("dropped");
    out.discard();
    out.flush();
  }
  std::string got(expected.size() + 8, '\0');
  ASSERT_EQ(::read(p[0], got.data(), got.size()), ssize_t(expected.size()));
  got.resize(expected.size());
  EXPECT_EQ(got, expected);
  ::close(p[0]);
  ::close(p[1]);
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  Output out(full, "/dev/full", 16);
  out.write("abc");
  try {
    out.flush();
    ADD_FAILURE() << "no failure";
  } catch (const PanicError& e) {
    EXPECT_STREQ(e.what(), "write /dev/full: no space left on device");
  }
  ::close(full);
}

TEST(OutputTest, CloseForgivesABadDescriptorOnlyWhenNothingWasWritten) {
  CatchPanics catching;
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  {
    Output out(p[1], "pipe", 64);
    out.write("abc");
    out.close();  // flushes, then closes
    EXPECT_EQ(::fcntl(p[1], F_GETFD), -1);
    char buf[8];
    EXPECT_EQ(::read(p[0], buf, sizeof buf), 3);
  }
  ::close(p[0]);
  ASSERT_EQ(::pipe(p), 0);
  ::close(p[0]);
  ::close(p[1]);  // both numbers now name nothing
  {
    Output out(p[1], "never open", 64);
    EXPECT_NO_THROW(out.close());
  }
  ASSERT_EQ(::pipe(p), 0);
  {
    Output out(p[1], "taken away", 64);
    out.write("abc");
    out.flush();
    ::close(p[1]);  // behind its back, after bytes went out
    try {
      out.close();
      ADD_FAILURE() << "no failure";
    } catch (const PanicError& e) {
      EXPECT_STREQ(e.what(), "close 'taken away': bad file descriptor");
    }
  }
  ::close(p[0]);
}

}  // namespace
}  // namespace tinct::test
