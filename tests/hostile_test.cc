// What lies around on real machines: binary files, huge and sparse files, pipes, files
// that change while they are read, rule files far larger than anyone writes by hand.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/regex.h"
#include "tests/harness.h"

namespace tinct::test {
namespace {

namespace fs = std::filesystem;

std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// Undoes the coloured output, frame by frame: ESC [ codes m, one character, ESC [0m; each
// character decoded back to its byte. Anything else fails the test.
std::string unframe(const std::string& out) {
  std::string bytes;
  std::size_t i = 0;
  auto fail = [&](const char* what) {
    ADD_FAILURE() << what << " at output offset " << i;
    return bytes;
  };
  while (i < out.size()) {
    if (out.compare(i, 2, "\x1b[") != 0) return fail("no opening");
    std::size_t m = out.find_first_not_of("0123456789;", i + 2);
    if (m == std::string::npos || out[m] != 'm') return fail("bad opening");
    i = m + 1;
    if (i >= out.size()) return fail("no character");
    auto b = static_cast<unsigned char>(out[i]);
    if (b == 0xC2 || b == 0xC3) {
      if (i + 1 >= out.size()) return fail("cut character");
      bytes +=
          static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(out[i + 1]) & 0x3F));
      i += 2;
    } else if (b < 0x80) {
      bytes += static_cast<char>(b);
      i += 1;
    } else {
      return fail("not a character of one byte");
    }
    if (out.compare(i, 4, "\x1b[0m") != 0) return fail("no reset");
    i += 4;
  }
  return bytes;
}

std::string reencoded(const std::string& input) {
  std::string s;
  for (char c : input) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      s += c;
    } else {
      s += static_cast<char>(0xC0 | (b >> 6));
      s += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return s;
}

class HostileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(TINCT_SOURCE_DIR) / "examples/config/c.conf",
                  fs::path(dir.mkdir("config")) / "c.conf");
  }
  TempDir dir;
};

TEST_F(HostileTest, RandomBytesWithTheBundledCRules) {
  const std::string input = randomBytes(1 << 18, 1);
  dir.write("random.c", input);
  RunResult on = runTinct({.args = {"random.c"}, .cwd = dir.path(), .sink = Sink::Terminal});
  EXPECT_EQ(on.status, 0);
  EXPECT_EQ(on.err, "");
  EXPECT_TRUE(unframe(on.out) == input);
  RunResult off = runTinct({.args = {"random.c"}, .cwd = dir.path()});
  EXPECT_EQ(off.status, 0);
  EXPECT_TRUE(off.out == reencoded(input));
}

TEST_F(HostileTest, SparseFileBeyondFourGibibytesIsCopiedWhole) {
  const std::string path = dir.path() + "/sparse.bin";
  const off_t size = (off_t{1} << 32) + 4096 + 7;
  int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ASSERT_EQ(::pwrite(fd, "tail", 4, size - 4), 4);
  ::close(fd);
  RunResult r = runTinct({.args = {"sparse.bin"}, .cwd = dir.path(), .discard = true});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.outBytes, static_cast<std::uint64_t>(size));
}

TEST(OffsetTest, OffsetsBeyondFourGibibytesMapBackExactly) {
  const std::size_t g = std::size_t{1} << 32;
  // U+FFFD put in at these offsets of the re-encoded text; each stands for one input byte.
  const std::vector<std::size_t> replaced = {5, g + 1, g + 4, 3 * g};
  struct Row {
    std::size_t text, input;
  };
  for (const Row& row : {Row{5, 5}, Row{8, 6}, Row{g + 1, g - 1}, Row{g + 4, g}, Row{g + 7, g + 1},
                         Row{3 * g, 3 * g - 6}, Row{3 * g + 3, 3 * g - 5}, Row{5 * g, 5 * g - 8}}) {
    EXPECT_EQ(inputOffset(replaced, row.text), row.input) << row.text;
  }
}

TEST_F(HostileTest, PipesAndDevicesAsInput) {
  EXPECT_EQ(runTinct({.args = {"/dev/null"}, .cwd = dir.path()}).status, 0);
  const std::string content = "int x = 0x1F; /* done */\n";
  for (const char* name : {"fifo.c", "fifo.txt"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.path() + "/" + name;
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    std::thread writer([&] {
      int fd = ::open(path.c_str(), O_WRONLY);
      for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(::write(fd, content.data(), content.size()), ssize_t(content.size()));
      ::close(fd);
    });
    RunResult r = runTinct({.args = {name}, .cwd = dir.path(), .sink = Sink::Terminal});
    writer.join();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string expected;
    for (int i = 0; i < 1000; ++i) expected += content;
    EXPECT_EQ(name[5] == 'c' ? unframe(r.out) : r.out, expected);
  }
}

TEST_F(HostileTest, InputThatShrinksOrGrowsWhileRead) {
  const std::string original = randomBytes(32 << 20, 2);
  struct Change {
    const char* name;
    const char* file;
    bool grow;
  };
  for (const Change& c :
       {Change{"plain copy shrinks", "big.txt", false}, Change{"plain copy grows", "big.txt", true},
        Change{"streamed characters shrink", "big.c", false},
        Change{"streamed characters grow", "big.c", true}}) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write(c.file, original);
    RunResult r = runTinct({.args = {c.file}, .cwd = dir.path(), .onFirstOutput = [&] {
                              if (c.grow) {
                                std::FILE* f = std::fopen(path.c_str(), "ab");
                                std::fwrite("more", 1, 4, f);
                                std::fclose(f);
                              } else {
                                ASSERT_EQ(::truncate(path.c_str(), 1 << 20), 0);
                              }
                            }});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.signal, 0);
    std::string got = c.file[4] == 'c' ? r.out : reencoded(r.out);
    std::string want = c.grow ? reencoded(original + "more") : reencoded(original);
    if (c.file[4] == 'c') got = r.out;
    // Whatever was read is a true prefix of what the file held.
    EXPECT_LE(got.size(), want.size());
    EXPECT_TRUE(got == want.substr(0, got.size()));
  }
}

TEST_F(HostileTest, HugeRuleFiles) {
  dir.write("x.c", "abc\n");
  std::string tenThousand;
  for (int i = 0; i < 10000; ++i)
    tenThousand.append("'a").append(std::to_string(i)).append("|b': GREEN\n");
  std::string oneLine = "{'a': RED";
  while (oneLine.size() < (10 << 20)) oneLine.append(", 'b': BLUE");
  oneLine.append(", 'c': Nope}");
  std::string longComment = "# " + std::string(10 << 20, 'x') + "\n'b': RED\n";
  struct Huge {
    const char* name;
    std::string ruleFile;
    std::string firstErrLine;  // empty: a success
  };
  const std::vector<Huge> cases = {
      {"ten thousand rules", tenThousand, ""},
      {"one ten-megabyte line", oneLine, "panic: Invalid color: Nope"},
      {"ten-megabyte comment", longComment, ""},
      {"repetition too large", "'a{2000}': RED\n",
       "panic: invalid pattern `a{2000}`: invalid repetition size: {2000}"},
      {"nested repetition too large", "'(?:a{1000}){1000}': RED\n",
       "panic: invalid pattern `(?:a{1000}){1000}`: invalid repetition size: {1000}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("config/c.conf", c.ruleFile);
    RunResult r = runTinct({.args = {"x.c"}, .cwd = dir.path(), .sink = Sink::Terminal});
    EXPECT_EQ(r.firstErrLine(), c.firstErrLine);
    EXPECT_EQ(r.status, c.firstErrLine.empty() ? 0 : 2);
    if (c.firstErrLine.empty())
      EXPECT_EQ(unframe(r.out), "abc\n");
    else
      EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace tinct::test
