// The command line as a user meets it: the built binary in a scratch working directory.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/harness.h"

namespace tinct::test {
namespace {

std::string allBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

struct CliCase {
  const char* name;
  std::vector<std::string> args;
  std::string firstErrLine;  // empty: a success, with the input copied unchanged
  bool unprivileged = false;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("notes.txt", "plain notes\n");
    dir.write("secret.txt", "hidden\n", 0000);
    dir.write("empty.txt", "");
    dir.write("src.d/Makefile", "all:\n\ttrue\n");
    dir.write("binary.bin", allBytes());
    ::symlink("nowhere.txt", (dir.path() + "/dangling.txt").c_str());
  }
  TempDir dir;
};

TEST_F(CliTest, FailuresReportOnStandardErrorWithStatusTwoAndWriteNothing) {
  const std::vector<CliCase> cases = {
      {"no argument", {}, "panic: ERROR: Invalid number of arguments"},
      {"two arguments", {"notes.txt", "notes.txt"}, "panic: ERROR: Invalid number of arguments"},
      {"a dash is a name", {"-h"}, "panic: file does not exist"},
      {"missing file", {"missing.txt"}, "panic: file does not exist"},
      {"empty path", {""}, "panic: file does not exist"},
      {"dangling link", {"dangling.txt"}, "panic: file does not exist"},
      {"path through a file", {"notes.txt/x"}, "panic: stat notes.txt/x: not a directory"},
      {"directory", {"src.d"}, "panic: read src.d: is a directory"},
      {"name too long",
       {std::string(5000, 'a')},
       "panic: stat " + std::string(5000, 'a') + ": file name too long"},
      {"unreadable", {"secret.txt"}, "panic: open secret.txt: permission denied", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = runTinct({.args = c.args, .cwd = dir.path(), .unprivileged = c.unprivileged});
    if (r.skipped) {
      ADD_FAILURE() << "cannot run as an unprivileged user";
      continue;
    }
    EXPECT_EQ(r.firstErrLine(), c.firstErrLine);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The report goes on with a trace of the calls.
    EXPECT_GT(r.err.size(), c.firstErrLine.size() + 1);
  }
}

TEST_F(CliTest, WithoutRuleFileCopiesEveryByteUnchanged) {
  for (Sink sink : {Sink::Pipe, Sink::Terminal}) {
    for (const char* file : {"binary.bin", "notes.txt", "empty.txt", "src.d/Makefile"}) {
      SCOPED_TRACE(file);
      RunResult r = runTinct({.args = {file}, .cwd = dir.path(), .sink = sink});
      std::string expected = file == std::string("binary.bin")  ? allBytes()
                             : file == std::string("notes.txt") ? "plain notes\n"
                             : file == std::string("empty.txt") ? ""
                                                                : "all:\n\ttrue\n";
      EXPECT_EQ(r.out, expected);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.status, 0);
    }
  }
}

TEST_F(CliTest, RuleFileIsLookedUpByExtensionUnderTheWorkingDirectory) {
  // Each rule file names a colour of its own that does not exist, so the report says
  // which one was read.
  struct Lookup {
    const char* input;
    const char* ruleFile;  // nullptr: none is looked for, the input is copied
  };
  const std::vector<Lookup> cases = {
      {"notes.txt", "txt"},
      {"archive.tar.gz", "gz"},
      {"src.d/Makefile", nullptr},
      {".profile", "profile"},
      {"memo.", ""},
      {"README.MD", "MD"},
      {"sub/inner.txt", "txt"},
  };
  for (const char* ext : {"txt", "gz", "profile", "", "MD", "md", "d"})
    dir.write(std::string("config/") + ext + ".conf", std::string("'a': NOPE_") + ext + "\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    if (std::string(c.input) != "src.d/Makefile") dir.write(c.input, "abc\n");
    RunResult r = runTinct({.args = {c.input}, .cwd = dir.path()});
    if (c.ruleFile == nullptr) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.firstErrLine(), std::string("panic: Invalid color: NOPE_") + c.ruleFile);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST_F(CliTest, RuleFileIsNotLookedUpBesideTheInput) {
  dir.write("sub/config/txt.conf", "'a': NOPE\n");
  dir.write("sub/x.txt", "abc");
  RunResult r = runTinct({.args = {"sub/x.txt"}, .cwd = dir.path()});
  EXPECT_EQ(r.out, "abc");
  EXPECT_EQ(r.status, 0);
}

TEST_F(CliTest, ConfigThatIsAFileFailsTheLookup) {
  dir.write("config", "not a directory\n");
  RunResult r = runTinct({.args = {"notes.txt"}, .cwd = dir.path()});
  EXPECT_EQ(r.firstErrLine(), "panic: stat config/txt.conf: not a directory");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // An input without an extension never looks.
  r = runTinct({.args = {"src.d/Makefile"}, .cwd = dir.path()});
  EXPECT_EQ(r.status, 0);
}

TEST_F(CliTest, WriteFailuresAreFailures) {
  struct WriteCase {
    Sink sink;
    const char* firstErrLine;
  };
  for (const auto& c :
       {WriteCase{Sink::DevFull, "panic: write /dev/stdout: no space left on device"},
        WriteCase{Sink::Closed, "panic: write /dev/stdout: bad file descriptor"}}) {
    for (const char* file : {"notes.txt", "binary.bin"}) {
      RunResult r = runTinct({.args = {file}, .cwd = dir.path(), .sink = c.sink});
      EXPECT_EQ(r.firstErrLine(), c.firstErrLine) << file;
      EXPECT_EQ(r.status, 2) << file;
    }
  }
}

TEST_F(CliTest, ReaderClosingEarlyEndsTinctQuietly) {
  dir.write("big.log", std::string(8 << 20, 'x'));
  RunResult r = runTinct({.args = {"big.log"}, .cwd = dir.path(), .sink = Sink::Truncate});
  EXPECT_EQ(r.signal, SIGPIPE);
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace tinct::test
