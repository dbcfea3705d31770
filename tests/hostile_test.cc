// What lies around on real machines: binary files, huge and sparse files, pipes, files
// that change while they are read, rule files far larger than anyone writes by hand.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "fuzz/checks.h"
#include "platform/regex.h"
#include "subject.h"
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

// What the input's characters are written as: valid UTF-8 as it stands, every other byte
// as the character with its code point.
std::string reencoded(const std::string& input) {
  std::string s;
  const auto* p = reinterpret_cast<const unsigned char*>(input.data());
  for (std::size_t i = 0, len = 0; i < input.size(); i += len)
    s += fuzz::writtenCharacter(p + i, input.size() - i, len);
  return s;
}

// The characters of coloured output as they were written; anything but whole frames fails
// the test.
std::string unframe(const std::string& out) {
  std::vector<fuzz::Frame> frames;
  if (fuzz::Finding f = fuzz::readFrames(out, frames); !f.empty()) ADD_FAILURE() << f;
  std::string chars;
  for (const fuzz::Frame& frame : frames) chars += frame.character;
  return chars;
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
  EXPECT_TRUE(unframe(on.out) == reencoded(input));
  RunResult off = runTinct({.args = {"random.c"}, .cwd = dir.path()});
  EXPECT_EQ(off.status, 0);
  EXPECT_TRUE(off.out == reencoded(input));
}

TEST_F(HostileTest, SparseFileBeyondFourGibibytesIsCopiedWhole) {
  // In memory where there is such a file system: there a hole reads as the shared zero page,
  // where a disk's file system fills a page for each, which took most of the time.
  const bool inMemory = fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0;
  const std::string path = inMemory ? "/dev/shm/tinct-sparse-" + std::to_string(::getpid()) + ".bin"
                                    : dir.path() + "/sparse.bin";
  struct Remove {
    const std::string& path;
    ~Remove() { ::unlink(path.c_str()); }
  } remove{path};
  const off_t size = (off_t{1} << 32) + 4096 + 7;
  int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ASSERT_EQ(::pwrite(fd, "tail", 4, size - 4), 4);
  ::close(fd);
  RunResult r = runTinct({.args = {path}, .cwd = dir.path(), .discard = true});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.outBytes, static_cast<std::uint64_t>(size));
}

TEST(OffsetTest, OffsetsBeyondFourGibibytesMapBackExactly) {
  const std::size_t g = std::size_t{1} << 32;
  // Input bytes replaced by U+FFFD; in the text they begin at 5, g + 1, g + 4 and 3g.
  OffsetMap map;
  map.begin(5 * g);
  for (std::size_t i : {std::size_t{5}, g - 1, g, 3 * g - 6}) map.add(i);
  map.finish();
  struct Row {
    std::size_t text, input;
  };
  for (const Row& row : {Row{5, 5}, Row{8, 6}, Row{g + 1, g - 1}, Row{g + 4, g}, Row{g + 7, g + 1},
                         Row{3 * g, 3 * g - 6}, Row{3 * g + 3, 3 * g - 5}, Row{5 * g, 5 * g - 8}}) {
    EXPECT_EQ(map.toInput(row.text), row.input) << row.text;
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
    // ASCII around the cut, so that no character spans it.
    std::string content = original;
    content.replace((1 << 20) - 4, 8, "cut here");
    const std::string path = dir.write(c.file, content);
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
    // The plain copy writes the bytes, the streamed characters what they are written as.
    auto written = [&](const std::string& bytes) {
      return c.file[4] == 'c' ? reencoded(bytes) : bytes;
    };
    if (c.grow) {
      // Most of the file was still unread when it grew: all of it comes out, the new end too.
      EXPECT_TRUE(r.out == written(content + "more"));
    } else {
      // Little of it was read before the cut, and reading goes on to the new end: at least
      // what the file still holds comes out, and all of it a true prefix of what it held.
      const std::string whole = written(content);
      EXPECT_GE(r.out.size(), written(content.substr(0, 1 << 20)).size());
      EXPECT_TRUE(r.out == whole.substr(0, r.out.size()));
    }
  }
}

TEST_F(HostileTest, HugeRuleFiles) {
  dir.write("x.c", "abc\n");
  std::string tenThousand;
  for (int i = 0; i < 10000; ++i)
    tenThousand.append("'a").append(std::to_string(i)).append("|b': GREEN\n");
  std::string oneLine = "{'a': RED";
  while (oneLine.size() < (300 << 10)) oneLine.append(", 'b': BLUE");
  oneLine.append(", 'c': Nope}");
  std::string longComment = "# " + std::string(3 << 20, 'x') + "\n'b': RED\n";
  struct Huge {
    const char* name;
    std::string ruleFile;
    std::string firstErrLine;  // empty: a success
  };
  const std::vector<Huge> cases = {
      {"ten thousand rules", tenThousand, ""},
      {"one line of 300 kilobytes", oneLine, "panic: Invalid color: Nope"},
      {"three-megabyte comment", longComment, ""},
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

// What the rule stack reserves follows the entries, not the lines of the file: a rule file
// of blank lines and one entry fits where a slot for every line would not.
TEST_F(HostileTest, RuleFileOfManyLinesHoldsOnlyItsEntries) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
  dir.write("x.c", "int x;\n");
  dir.write("config/c.conf", std::string((4 << 20) - 20, '\n') + "'int': CYAN\n");
  // A slot for every line would take 64 MiB.
  RunResult r = runTinct({.args = {"x.c"},
                          .cwd = dir.path(),
                          .sink = Sink::Terminal,
                          .addressSpace = std::uint64_t{60} << 20});
  EXPECT_EQ(r.firstErrLine(), "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(unframe(r.out), "int x;\n");
#endif
}

// Rule files as long as the read limit allows, each failing the way a hostile one does,
// end with their report in little memory: the entries are checked as they are read and
// none is kept that the report does not need, the problems beyond the first ones are only
// counted, and more rules than the memory budget holds are refused before any is compiled.
TEST_F(HostileTest, RuleFilesAtTheReadLimitFailInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
  dir.write("x.c", "int x;\n");
  const std::size_t limit = 4 << 20;
  auto fill = [&](const std::function<std::string(std::size_t)>& line) {
    std::string text;
    for (std::size_t i = 0;; ++i) {
      std::string next = line(i);
      if (text.size() + next.size() > limit) return text;
      text += next;
    }
  };
  const std::string nulls = fill([](std::size_t) { return "-\n"; });
  const std::string emptyLists = fill([](std::size_t) { return "- []\n"; });
  const std::string rules =
      fill([](std::size_t i) { return "'k" + std::to_string(i) + "': RED\n"; });
  std::size_t ruleCount = 0;
  for (char c : rules) ruleCount += c == '\n';
  struct Case {
    const char* name;
    const std::string& ruleFile;
    std::string firstErrLine;
    std::size_t reportLines;  // before the trace
  };
  const std::vector<Case> cases = {
      {"an entry of nothing, then two million more", nulls,
       "panic: type mismatch: pattern on line 1 of config/c.conf is null, not text", 1},
      {"eight hundred thousand empty lists", emptyLists, "panic: yaml: unmarshal errors:", 22},
      {"rules beyond the budget", rules,
       "panic: config/c.conf holds " + std::to_string(ruleCount) +
           " rules; at most 32768 fit in the memory for rules",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("config/c.conf", c.ruleFile);
    RunResult r = runTinct({.args = {"x.c"},
                            .cwd = dir.path(),
                            .sink = Sink::Terminal,
                            .addressSpace = std::uint64_t{60} << 20});
    EXPECT_EQ(r.firstErrLine(), c.firstErrLine);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const std::string report = r.err.substr(0, r.err.find("\n\ncall trace:"));
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n') + 1, c.reportLines) << report;
  }
#endif
}

TEST_F(HostileTest, RunningOutOfMemoryEndsWithAReport) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
  dir.write("x.c", "int x;\n");
  std::string manyRules;
  for (int i = 0; i < 32000; ++i)
    manyRules.append("'k").append(std::to_string(i)).append("': RED\n");
  // Sparse: a large input that takes no room on the disk.
  ASSERT_EQ(::truncate(dir.write("huge.c", "").c_str(), 300 << 20), 0);
  struct Case {
    const char* name;
    std::string ruleFile;
    const char* input;
    std::uint64_t limit;
  };
  const std::vector<Case> cases = {
      {"compiled rules outgrow the limit", manyRules, "x.c", 40'000'000},
      {"the rule-file reader runs out on one long key",
       "? '" + std::string((4 << 20) - 40, 'k') + "'\n: RED\n", "x.c", 25'000'000},
      {"an input larger than the limit", "'int': CYAN\n", "huge.c", 100'000'000},
  };
  for (const auto& c : cases) {
    dir.write("config/c.conf", c.ruleFile);
    for (Sink sink : {Sink::Terminal, Sink::Pipe}) {
      if (c.input == std::string("huge.c") && sink == Sink::Pipe) continue;  // streamed: fits
      SCOPED_TRACE(std::string(c.name) + (sink == Sink::Terminal ? ", colour on" : ", colour off"));
      RunResult r =
          runTinct({.args = {c.input}, .cwd = dir.path(), .sink = sink, .addressSpace = c.limit});
      EXPECT_EQ(r.firstErrLine(), "panic: out of memory");
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.signal, 0);
      EXPECT_EQ(r.out, "");
      // The trace is written too, without the heap, so with its names left mangled.
      EXPECT_NE(r.err.find("\n\ncall trace:\n"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("(_ZN5tinct5panic"), std::string::npos) << r.err;
    }
  }
#endif
}

// The bundled C sample repeated to at least `size` bytes.
std::string helloRepeated(std::size_t size) {
  std::string hello;
  {
    std::ifstream f(fs::path(TINCT_SOURCE_DIR) / "examples/hello.c", std::ios::binary);
    hello.assign(std::istreambuf_iterator<char>(f), {});
  }
  std::string input;
  while (!hello.empty() && input.size() < size) input += hello;
  return input;
}

// Some of these dump core by default; none is wanted here.
void noCoreDumps() {
  const struct rlimit none = {0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

TEST_F(HostileTest, SignalsInTheMiddleOfColourLeaveTheTerminalClean) {
  noCoreDumps();
  const std::string input = helloRepeated(4 << 20);
  ASSERT_FALSE(input.empty());
  dir.write("big.c", input);
  const std::string characters = reencoded(input);
  // Every signal whose default ends the process and that a process may catch, but faults
  // and SIGPIPE.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                  SIGXCPU, SIGXFSZ, SIGIO, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMAX}) {
    // Early, and well into the output, where the terminal is slower than the matching.
    for (std::uint64_t after : {1, 300'000, 3'000'000}) {
      SCOPED_TRACE("signal " + std::to_string(sig) + " after " + std::to_string(after));
      RunResult r = runTinct({.args = {"big.c"},
                              .cwd = dir.path(),
                              .sink = Sink::Terminal,
                              .sendSignal = sig,
                              .sendSignalAfter = after});
      EXPECT_EQ(r.signal, sig);
      EXPECT_EQ(r.err, "");
      // Whole frames, then the reset: no sequence left open, no colour left on.
      ASSERT_GE(r.out.size(), 4u);
      EXPECT_EQ(r.out.substr(r.out.size() - 4), "\x1b[0m");
      const std::string shown = unframe(r.out.substr(0, r.out.size() - 4));
      EXPECT_GT(shown.size(), 0u);
      EXPECT_LT(shown.size(), characters.size());
      EXPECT_TRUE(shown == characters.substr(0, shown.size()));
    }
  }
  // With colour off the signal's own action stands: nothing is added to the output.
  RunResult r = runTinct(
      {.args = {"big.c"}, .cwd = dir.path(), .sendSignal = SIGINT, .sendSignalAfter = 300'000});
  EXPECT_EQ(r.signal, SIGINT);
  EXPECT_LT(r.out.size(), characters.size());
  EXPECT_TRUE(r.out == characters.substr(0, r.out.size()));
}

// A terminal that stops reading (Ctrl-S, a stalled connection) holds tinct's write; an
// ending signal then, or two, still end it, and the terminal gets whole frames and the
// reset as far as it takes them: here it takes nothing more, so what it holds is a true
// prefix of the output, cut wherever the blocked write was cut.
TEST_F(HostileTest, SignalsEndTheRunWhileTheTerminalTakesNothing) {
  noCoreDumps();
  dir.write("big.c", helloRepeated(3 << 20));
  const RunResult whole = runTinct({.args = {"big.c"}, .cwd = dir.path(), .sink = Sink::Terminal});
  ASSERT_EQ(whole.status, 0);
  struct Case {
    int first, second;
  };
  for (const Case& c : {Case{SIGINT, 0}, Case{SIGTERM, 0}, Case{SIGHUP, 0}, Case{SIGQUIT, 0},
                        Case{SIGUSR1, 0}, Case{SIGINT, SIGINT}, Case{SIGTERM, SIGHUP}}) {
    SCOPED_TRACE("signal " + std::to_string(c.first) + " then " + std::to_string(c.second));
    bool ended = false;
    RunResult r = runTinct({.args = {"big.c"},
                            .cwd = dir.path(),
                            .sink = Sink::Terminal,
                            .pauseAfter = 100 << 10,
                            .whilePaused = [&](int pid) {
                              ::kill(pid, c.first);
                              if (c.second != 0) ::kill(pid, c.second);
                              ended = endsWithin(pid, 30);
                              if (!ended) ::kill(pid, SIGKILL);
                            }});
    EXPECT_TRUE(ended);
    // Two signals that come together are taken in the order of their numbers.
    EXPECT_TRUE(r.signal == c.first || (c.second != 0 && r.signal == c.second)) << r.signal;
    EXPECT_EQ(r.err, "");
    ASSERT_GE(r.out.size(), std::size_t{100} << 10);
    ASSERT_LT(r.out.size(), whole.out.size());
    const std::size_t k = r.out.size();
    // A true prefix; or, where the terminal took the rest of the frame, whole frames and
    // the reset.
    const bool prefix = whole.out.compare(0, k, r.out) == 0;
    const bool framesThenReset = k >= 8 && r.out.compare(k - 4, 4, "\x1b[0m") == 0 &&
                                 whole.out.compare(0, k - 4, r.out, 0, k - 4) == 0 &&
                                 whole.out.compare(k - 8, 4, "\x1b[0m") == 0;
    EXPECT_TRUE(prefix || framesThenReset);
  }
}

}  // namespace
}  // namespace tinct::test

namespace tinct::test {
namespace {

// Files changed by another program while tinct colours them, each change made while the
// run is blocked writing into the terminal with the first hundred kilobytes read back, so
// that the patterns have read the file as it was and the printer has most of it ahead.
class ChangingInputTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("config/c.conf", "'x': RED\n"); }

  RunResult runChanging(const std::string& name, std::function<void(const std::string&)> change) {
    const std::string path = dir.path() + "/" + name;
    return runTinct({.args = {name},
                     .cwd = dir.path(),
                     .sink = Sink::Terminal,
                     .pauseAfter = 100 << 10,
                     .whilePaused = [&](int) { change(path); }});
  }

  static void writeAt(const std::string& path, off_t at, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), ssize_t(bytes.size()));
    ::close(fd);
  }

  TempDir dir;
};

// A change that keeps the size is not seen, and cannot be: the run ends well, and every
// byte is written as the character it is read as when it is printed, whole, within the
// file, even a lead byte that its change left at the very end of a page-aligned file.
TEST_F(ChangingInputTest, ChangedBytesAreWrittenAsTheCharactersTheyAreRead) {
  struct Case {
    std::size_t size;
    std::size_t at;  // from the end
    std::string bytes;
  };
  const std::size_t mib = 1 << 20;
  for (const Case& c : {Case{4 * mib, 1, "\xF0"}, Case{4 * mib - 1, 1, "\xF0"},
                        Case{4 * mib, 1, "\xC3"}, Case{4 * mib, 1, "\xE9"}, Case{mib, 1, "\xF0"},
                        Case{mib / 4, 1, "\xF0"}, Case{8 * mib, 4 * mib, "\xE9\xFF\xC3"}}) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, changed " + std::to_string(c.at) +
                 " from the end");
    std::string content(c.size, 'a');
    dir.write("in.c", content);
    RunResult r = runChanging("in.c", [&](const std::string& path) {
      writeAt(path, static_cast<off_t>(c.size - c.at), c.bytes);
    });
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    content.replace(c.size - c.at, c.bytes.size(), c.bytes);
    EXPECT_TRUE(unframe(r.out) == reencoded(content));
  }
}

// A file rewritten in place, as an editor saves it, comes out as what it held up to where
// the printer was and what it holds from there on: no byte of the output is invented.
TEST_F(ChangingInputTest, FileRewrittenInPlaceIsWrittenAsItIsRead) {
  const std::size_t size = 4 << 20;
  dir.write("in.c", std::string(size, 'a'));
  RunResult r = runChanging(
      "in.c", [&](const std::string& path) { writeAt(path, 0, std::string(size, 'b')); });
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 0);
  const std::string got = unframe(r.out);
  const std::size_t k = got.find('b');
  ASSERT_NE(k, std::string::npos);
  EXPECT_GE(k, std::size_t{100} << 10 >> 3);  // a frame of NONE is eight bytes
  EXPECT_TRUE(got == std::string(k, 'a') + std::string(size - k, 'b'));
}

// A file that shrinks below what is to be printed ends the run with a report after a true
// prefix, never by a signal; one truncated and written again longer, as a log rotated by
// copy and truncate, comes out as whole characters of what it held and holds.
TEST_F(ChangingInputTest, ShrinkingIsReportedAndATruncatedFileRegrownIsWrittenWhole) {
  std::mt19937 rng(4);
  std::string original;
  while (original.size() < (32u << 20)) original += "word " + std::to_string(rng() % 1000) + "\n";
  std::string cyrillic;
  while (cyrillic.size() < (40u << 20)) cyrillic += "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE ";
  struct Case {
    const char* name;
    off_t size;  // truncated to
    const std::string* regrown;
  };
  for (const Case& c : {Case{"truncated off a page boundary", (1 << 20) + 100, nullptr},
                        Case{"truncated to nothing", 0, nullptr},
                        Case{"truncated and rewritten longer", 0, &cyrillic}}) {
    SCOPED_TRACE(c.name);
    dir.write("big.c", original);
    RunResult r = runChanging("big.c", [&](const std::string& path) {
      ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
      if (c.regrown != nullptr) writeAt(path, 0, *c.regrown);
    });
    EXPECT_EQ(r.signal, 0);
    const std::string got = unframe(r.out);              // fails on anything but whole frames
    EXPECT_GE(got.size(), std::size_t{100} << 10 >> 3);  // frames of NONE, eight bytes each
    if (c.regrown == nullptr) {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.firstErrLine(), "panic: read big.c: the file shrank while it was read");
      EXPECT_TRUE(got == original.substr(0, got.size()));
    } else {
      // Longer again when the run goes on, so nothing tells it shrank: the mapped length is
      // printed, what it held up to where the printer was and what it holds from there.
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      std::size_t k = 0;
      while (k < got.size() && k < original.size() && got[k] == original[k]) ++k;
      EXPECT_TRUE(got ==
                  original.substr(0, k) + reencoded(c.regrown->substr(k, original.size() - k)));
    }
  }
}

// The copy the patterns read holds what it needs, not three bytes for every byte after the
// first that is not UTF-8: a large file that starts with one colours where it fits.
TEST_F(ChangingInputTest, CopyForThePatternsTakesWhatItHolds) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
  const std::string path = dir.write("sparse.c", "\xE9");
  ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 30), 0);
  // The mapping and the copy, 1 GiB each, fit; three for the copy would not.
  RunResult r = runTinct({.args = {"sparse.c"},
                          .cwd = dir.path(),
                          .sink = Sink::Terminal,
                          .discard = true,
                          .addressSpace = std::uint64_t{5} << 29,
                          .sendSignal = SIGTERM,
                          .sendSignalAfter = 1});
  EXPECT_EQ(r.firstErrLine(), "");
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_GT(r.outBytes, 0u);
#endif
}

// A page of the mapped input that cannot be read while the file keeps its size (a disk's
// I/O error) is a read failure of the file, not a file that shrank: a shim built here maps
// a page of an empty file over the middle of tinct's mapping, so that reading it faults as
// a failed read does.
TEST_F(ChangingInputTest, AnUnreadablePageIsAReadFailure) {
  const std::string shim = dir.path() + "/spoil_mapping.so";
  const std::string source = dir.write(
      "spoil_mapping.c",
      "#define _GNU_SOURCE\n"
      "#include <dlfcn.h>\n"
      "#include <stdlib.h>\n"
      "#include <sys/mman.h>\n"
      "#include <unistd.h>\n"
      "void* mmap(void* a, size_t n, int prot, int flags, int fd, off_t off) {\n"
      "  void* (*real)(void*, size_t, int, int, int, off_t) = dlsym(RTLD_NEXT, \"mmap\");\n"
      "  void* p = real(a, n, prot, flags, fd, off);\n"
      "  const char* want = getenv(\"SPOIL_MAPPING_OF\");\n"
      "  if (p != MAP_FAILED && fd >= 0 && want != NULL && n == strtoull(want, NULL, 10)) {\n"
      "    size_t page = (size_t)sysconf(_SC_PAGESIZE);\n"
      "    int empty = memfd_create(\"empty\", MFD_CLOEXEC);\n"
      "    real((char*)p + n / 2 / page * page, page, PROT_READ, MAP_SHARED | MAP_FIXED, "
      "empty, 0);\n"
      "    close(empty);\n"
      "  }\n"
      "  return p;\n"
      "}\n");
  if (std::system(("cc -shared -fPIC -o '" + shim + "' '" + source + "' -ldl").c_str()) != 0)
    GTEST_SKIP() << "no C compiler to build the shim";
  const std::size_t size = 8 << 20;
  dir.write("big.c", std::string(size, 'x'));
  RunResult r = runTinct({.args = {"big.c"},
                          .cwd = dir.path(),
                          .sink = Sink::Terminal,
                          .env = {{"LD_PRELOAD", shim},
                                  {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                                  {"SPOIL_MAPPING_OF", std::to_string(size)}}});
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.firstErrLine(), "panic: read big.c: input/output error");
  // Nothing read from the spoilt page is written.
  const std::string shown = unframe(r.out);
  EXPECT_LT(shown.size(), size / 2);
  EXPECT_EQ(shown, std::string(shown.size(), 'x'));
}

// Stopped by Ctrl-Z, tinct finishes the write in flight, if any, and leaves the terminal in
// no colour before it stops; continued, it writes the rest, so that the whole is what a run
// without the stop writes with one reset more where it stopped. The stop comes while the
// run is blocked in a write (the terminal has stopped reading), or while it works between
// two writes (matching the next window).
TEST_F(ChangingInputTest, StoppedMidOutputLeavesTheTerminalBetweenCharacters) {
  std::string code;
  for (int i = 0; i < 40000; ++i) code += "int a" + std::to_string(i) + " = 0x1F; /* n */\n";
  struct Stop {
    const char* name;
    std::string text;
    std::uint64_t after;  // output bytes before the stop
    bool blocked;         // sent while blocked in a write, else between writes
  };
  for (const Stop& c : {Stop{"blocked in a write", std::string(4 << 20, 'x'), 100 << 10, true},
                        Stop{"between writes", code, 64 << 10, false}}) {
    SCOPED_TRACE(c.name);
    dir.write("in.c", c.text);
    RunResult whole = runTinct({.args = {"in.c"}, .cwd = dir.path(), .sink = Sink::Terminal});
    ASSERT_EQ(whole.status, 0);
    RunOptions options{
        .args = {"in.c"}, .cwd = dir.path(), .sink = Sink::Terminal, .onStop = [](int pid) {
          ::kill(pid, SIGCONT);
        }};
    if (c.blocked) {
      options.pauseAfter = c.after;
      options.whilePaused = [](int pid) { ::kill(pid, SIGTSTP); };
    } else {
      options.sendSignal = SIGTSTP;
      options.sendSignalAfter = c.after;
      options.signalBetweenWrites = true;
    }
    RunResult r = runTinct(options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.signal, 0);
    ASSERT_EQ(r.outAtStops.size(), 1u);
    const std::size_t at = r.outAtStops[0];
    const std::string reset = "\x1b[0m";
    ASSERT_GE(at, reset.size() + c.after);
    EXPECT_EQ(r.out.substr(at - reset.size(), reset.size()), reset);
    const std::size_t cut = at - reset.size();
    // Where it stopped, the output stood between two frames: the next byte opens one.
    EXPECT_EQ(whole.out.compare(cut, 2, "\x1b["), 0);
    EXPECT_TRUE(r.out == whole.out.substr(0, cut) + reset + whole.out.substr(cut));
  }
}

}  // namespace
}  // namespace tinct::test
