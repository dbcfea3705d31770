// The input as the coloured pass reads it: mapped where the file allows it, read otherwise.
#include "platform/input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace tinct {
namespace {

TEST(InputFileTest, RegularFilesAreMappedAndOthersRead) {
  test::TempDir dir;
  std::string bytes("a\0\xC3\xA9\n", 5);
  InputFile mapped(dir.write("in.txt", bytes));
  EXPECT_TRUE(mapped.mapped());
  EXPECT_EQ(mapped.bytes(), bytes);
  EXPECT_FALSE(mapped.shrankBelow(bytes.size()));
  EXPECT_TRUE(mapped.shrankBelow(bytes.size() + 1));
  InputFile empty(dir.write("empty.txt", ""));
  EXPECT_FALSE(empty.mapped());
  EXPECT_EQ(empty.bytes(), "");
  // Reports no size, yet has bytes.
  InputFile proc("/proc/self/status");
  EXPECT_FALSE(proc.mapped());
  EXPECT_NE(proc.bytes().find("Name:"), std::string_view::npos);
}

// A page of the mapping that faults is told apart by what the file held at the fault: a page
// the file no longer has means it shrank; one it still has could not be read, which is a
// read failure of the file and not a change of it. The unreadable page is made here by
// mapping a page of an empty file over it, so that reading it faults as a failed read
// does, while the input keeps its size.
TEST(InputFileTest, AFaultOnAPageTheFileStillHasIsAReadFailure) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  struct Case {
    const char* name;
    std::function<void(const std::string& path, const char* at)> spoil;  // page 1
    std::string failure;                                                 // after the path
  };
  const std::vector<Case> cases = {
      {"unreadable page",
       [&](const std::string&, const char* at) {
         const int empty = ::memfd_create("empty", MFD_CLOEXEC);
         ASSERT_GE(empty, 0);
         ASSERT_NE(::mmap(const_cast<char*>(at), page, PROT_READ, MAP_SHARED | MAP_FIXED, empty, 0),
                   MAP_FAILED);
         ::close(empty);
       },
       ": input/output error"},
      {"file cut short",
       [&](const std::string& path, const char*) {
         ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(page)), 0);
       },
       ": the file shrank while it was read"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("in.txt", std::string(3 * page, 'x'));
    InputFile input(path);
    ASSERT_TRUE(input.mapped());
    EXPECT_FALSE(input.shrankBelow(3 * page));
    c.spoil(path, input.bytes().data() + page);
    // The fault, taken by the input's handler: the byte reads as zero instead.
    const volatile char* at = input.bytes().data() + page + 5;
    EXPECT_EQ(*at, '\0');
    EXPECT_EQ(input.bytes()[0], 'x');
    EXPECT_TRUE(input.shrankBelow(2 * page));
    EXPECT_EQ(input.readFailure(), "read " + path + c.failure);
  }
}

}  // namespace
}  // namespace tinct
