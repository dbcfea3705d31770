// The input as the coloured pass reads it: mapped where the file allows it, read otherwise.
#include "platform/input.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tinct
