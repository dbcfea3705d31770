// The input as the coloured pass reads it: mapped where the file allows it, read otherwise.
#include "platform/input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace tinct {
namespace {

// Whether `p` lies in a mapping of the file at `path`, as the kernel lists the process's
// mappings: the bytes are the file's pages, not a copy of them.
bool inMappingOf(const void* p, const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  const std::string file = std::filesystem::canonical(path).string();
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, name;
    fields >> range >> perms >> offset >> device >> inode >> name;
    const std::size_t dash = range.find('-');
    const std::uintptr_t begin = std::stoull(range.substr(0, dash), nullptr, 16);
    const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
    if (at >= begin && at < end) return name == file;
  }
  return false;
}

TEST(InputFileTest, RegularFilesAreMappedAndOthersRead) {
  test::TempDir dir;
  std::string bytes("a\0\xC3\xA9\n", 5);
  InputFile mapped(dir.write("in.txt", bytes));
  EXPECT_TRUE(inMappingOf(mapped.bytes().data(), dir.path() + "/in.txt"));
  EXPECT_EQ(mapped.bytes(), bytes);
  EXPECT_FALSE(mapped.shrankBelow(bytes.size()));
  EXPECT_TRUE(mapped.shrankBelow(bytes.size() + 1));
  InputFile empty(dir.write("empty.txt", ""));
  EXPECT_EQ(empty.bytes(), "");
  // Reports no size, yet has bytes.
  InputFile proc("/proc/self/status");
  EXPECT_FALSE(inMappingOf(proc.bytes().data(), "/proc/self/status"));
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
    ASSERT_TRUE(inMappingOf(input.bytes().data(), path));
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
