// The file-system adapter: whole reads with their bounds, and names as reports show them.
#include "platform/fs.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness.h"

namespace tinct::test {
namespace {

// Each size is tried on both sides of the limit: ten bytes with a limit of 10 come back whole, and
// with a limit of 9 they must fail with the limit in the text.
TEST(FsTest, WholeReadsStopOneByteBeyondTheirBound) {
  CatchPanics catching;
  TempDir dir;
  struct ReadCase {
    const char* name;
    std::string path;  // "pipe": a pipe holding `contents`
    std::string contents;
    std::size_t limit;
    std::string failure;  // what follows "read <path>"; empty: the whole contents come back
  };
  // The second case reads the file `ten` that the first one wrote while the table was built.
  const std::vector<ReadCase> cases = {
      {"regular file at its bound", dir.write("ten", "0123456789"), "0123456789", 10, ""},
      {"regular file over its bound", dir.path() + "/ten", "", 9,
       ": file too large (more than 9 bytes)"},
      {"pipe at its bound", "pipe", std::string(4096, 'p'), 4096, ""},
      {"pipe over its bound", "pipe", std::string(4097, 'p'), 4096,
       ": file too large (more than 4 KiB)"},
      {"endless device", "/dev/zero", "", 1, ": file too large (more than 1 byte)"},
      {"endless device, bound in MiB", "/dev/zero", "", 2u << 20,
       ": file too large (more than 2 MiB)"},
      {"empty pipe, no room at all", "pipe", "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.path;
    int p[2] = {-1, -1};
    if (path == "pipe") {
      ASSERT_EQ(::pipe(p), 0);
      // Nothing reads the pipe yet, so `contents` must fit in its buffer, or this write would
      // block for good.
      ASSERT_EQ(::write(p[1], c.contents.data(), c.contents.size()), ssize_t(c.contents.size()));
      ::close(p[1]);
      // The pipe gets a path through its descriptor, and the failure text must name that path, not
      // the word "pipe".
      path = "/dev/fd/" + std::to_string(p[0]);
    }
    try {
      std::string got = readWholeFile(path, c.limit);
      // Getting here means nothing was thrown, so a case that expects a failure fails on this
      // line.
      EXPECT_EQ(c.failure, "");
      EXPECT_TRUE(got == c.contents);
    } catch (const PanicError& e) {
      EXPECT_EQ(e.what(), "read " + quotedName(path) + c.failure);
    }
    if (p[0] >= 0) ::close(p[0]);
  }
}

TEST(FsTest, NamesAreQuotedWhereAShellWouldNeedIt) {
  struct QuoteCase {
    std::string name, shown;
  };
  // Position counts: `~` is quoted at the start of a name but not inside `a~#b`. A single quote
  // closes the quoting, stands escaped, and opens it again.
  const std::vector<QuoteCase> cases = {
      {"notes.txt", "notes.txt"},
      {"config/a-b_c+d,e:f@g%h.conf", "config/a-b_c+d,e:f@g%h.conf"},
      {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
      {"a~#b", "a~#b"},
      {"", "''"},
      {"my notes.txt", "'my notes.txt'"},
      {"~home", "'~home'"},
      {"{", "'{'"},
      {"it's", "'it'\\''s'"},
      {"a\nb", "'a'$'\\n''b'"},
      {"\x1b[31mred", "$'\\033''[31mred'"},
      {"tab\t", "'tab'$'\\t'"},
      {"$(x)", "'$(x)'"},
  };
  for (const auto& c : cases) EXPECT_EQ(quotedName(c.name), c.shown) << c.name;
}

}  // namespace
}  // namespace tinct::test
