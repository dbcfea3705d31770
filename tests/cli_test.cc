// The command line as a user meets it: the built binary in a scratch working directory.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/harness.h"

namespace tinct::test {
namespace {

// Serves both as the content of binary.bin and as the expected output, so the two cannot drift
// apart. It holds NUL, ESC and bytes that are not UTF-8, which shows up a copy that stops at NUL
// or re-encodes text.
std::string allBytes() {
  std::string s;
  // The counter is an int because a char cannot hold 256 and the loop would never end.
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

struct CliCase {
  const char* name;
  std::vector<std::string> args;
  std::string firstErrLine;  // empty: a success, with the input copied unchanged
  // Handed to runTinct. Root may open a file of mode 0000, so a case that expects "permission
  // denied" needs a run without that privilege.
  bool unprivileged = false;
};

// GoogleTest builds a new fixture for each test, so files written by one test are not seen by the
// next. SetUp makes no config directory: a test that wants a rule file adds it.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("notes.txt", "plain notes\n");
    // Mode 0000 lets the file be found but not opened, so the expected failure names open, not
    // stat.
    dir.write("secret.txt", "hidden\n", 0000);
    dir.write("empty.txt", "");
    // The dot is in the directory's name only, so this input has no extension.
    dir.write("src.d/Makefile", "all:\n\ttrue\n");
    dir.write("binary.bin", allBytes());
    ::symlink("nowhere.txt", (dir.path() + "/dangling.txt").c_str());
  }
  TempDir dir;
};

// Each failure must leave standard output empty, since a caller may be piping it into something
// else, and must end with status 2.
TEST_F(CliTest, FailuresReportOnStandardErrorWithStatusTwoAndWriteNothing) {
  // The two-argument case names a file that exists, so only the count can be at fault. "-h" must
  // fail as a file name, which shows that no option is parsed.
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
    // Names the case in any failure below, as the same expectations run for each row.
    SCOPED_TRACE(c.name);
    RunResult r = runTinct({.args = c.args, .cwd = dir.path(), .unprivileged = c.unprivileged});
    // A true result leaves the case out of the checks. The macro after the loop comes last so that
    // the other cases are still checked first.
    if (skippedUnprivileged(r, c.name)) continue;
    EXPECT_EQ(r.firstErrLine(), c.firstErrLine);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The report goes on with a trace of the calls.
    EXPECT_GT(r.err.size(), c.firstErrLine.size() + 1);
  }
  TINCT_SKIP_IF_CASES_LEFT_OUT();
}

TEST_F(CliTest, WithoutRuleFileCopiesEveryByteUnchanged) {
  // Both sinks are tried because colour depends on the output being a terminal; without a rule
  // file even a terminal must get the bare bytes.
  for (Sink sink : {Sink::Pipe, Sink::Terminal}) {
    for (const char* file : {"binary.bin", "notes.txt", "empty.txt", "src.d/Makefile"}) {
      SCOPED_TRACE(file);
      RunResult r = runTinct({.args = {file}, .cwd = dir.path(), .sink = sink});
      // One side is made a std::string so that contents are compared; two const char pointers
      // would be compared by address.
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
  // The extension is what follows the last dot of the last path element, in its own case:
  // "archive.tar.gz" gives gz, ".profile" gives profile, and "memo." gives an empty one, hence
  // config/.conf.
  const std::vector<Lookup> cases = {
      {"notes.txt", "txt"},
      {"archive.tar.gz", "gz"},
      {"src.d/Makefile", nullptr},
      {".profile", "profile"},
      {"memo.", ""},
      {"README.MD", "MD"},
      {"sub/inner.txt", "txt"},
  };
  // Some of these are decoys: md would be read if case were folded for README.MD, and d if the dot
  // in src.d counted for the Makefile.
  for (const char* ext : {"txt", "gz", "profile", "", "MD", "md", "d"})
    dir.write(std::string("config/") + ext + ".conf", std::string("'a': NOPE_") + ext + "\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // SetUp has already made the Makefile; the other inputs are written here.
    if (std::string(c.input) != "src.d/Makefile") dir.write(c.input, "abc\n");
    RunResult r = runTinct({.args = {c.input}, .cwd = dir.path()});
    if (c.ruleFile == nullptr) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
    } else {
      // The whole line is compared, so for "memo." it must end at "NOPE_", and a report from
      // another rule file cannot pass.
      EXPECT_EQ(r.firstErrLine(), std::string("panic: Invalid color: NOPE_") + c.ruleFile);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
    }
  }
}

// The only rule file lies next to the input and names a colour that does not exist. Reading it
// would end with status 2 instead of copying "abc".
TEST_F(CliTest, RuleFileIsNotLookedUpBesideTheInput) {
  dir.write("sub/config/txt.conf", "'a': NOPE\n");
  dir.write("sub/x.txt", "abc");
  RunResult r = runTinct({.args = {"sub/x.txt"}, .cwd = dir.path()});
  EXPECT_EQ(r.out, "abc");
  EXPECT_EQ(r.status, 0);
}

// Separates two outcomes of looking for a rule file. A path that cannot exist, through a plain
// file or with too long a name, counts as no rule file; a loop of links or a directory without
// search permission is a failure.
TEST_F(CliTest, RuleFileThatCannotBeThereIsNoRuleFile) {
  struct LookupCase {
    const char* name;
    std::string input;
    // Takes the directory as an argument because each case runs in one of its own.
    std::function<void(const TempDir&)> setUp;
    std::string firstErrLine;  // empty: no rule file, the input copied unchanged
    bool unprivileged = false;
  };
  const auto configFile = [](const TempDir& d) { d.write("config", "not a directory\n"); };
  const auto configDirectory = [](const TempDir& d) { d.mkdir("config"); };
  // The inputs themselves have legal names: "x." plus 251 characters is 253 bytes, and "." plus
  // 254 is 255. Only the derived rule file names, 256 and 259 bytes, pass the limit of 255.
  const std::vector<LookupCase> cases = {
      {"config is a file", "notes.txt", configFile, ""},
      {"config is a file, no extension", "src.d/Makefile", configFile, ""},
      // "config/" + 251 or 254 characters + ".conf": a last element over 255 bytes.
      {"extension of 251 characters", "x." + std::string(251, 'e'), configDirectory, ""},
      {"extension of 254 characters", "." + std::string(254, 'e'), configDirectory, ""},
      {"a loop of links", "notes.txt",
       [](const TempDir& d) {
         // A relative link target is resolved from the link's own directory, so txt.conf inside
         // config points at itself.
         d.mkdir("config");
         ::symlink("txt.conf", (d.path() + "/config/txt.conf").c_str());
       },
       "panic: stat config/txt.conf: too many levels of symbolic links"},
      {"config cannot be searched", "notes.txt",
       [](const TempDir& d) { ::chmod(d.mkdir("config").c_str(), 0000); },
       "panic: stat config/txt.conf: permission denied", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The set-ups exclude each other, config being a file in one case and a directory in another,
    // so the fixture's shared directory would not do.
    TempDir d;
    d.write(c.input, "plain notes\n");
    if (c.setUp) c.setUp(d);
    RunResult r = runTinct({.args = {c.input}, .cwd = d.path(), .unprivileged = c.unprivileged});
    if (skippedUnprivileged(r, c.name)) continue;
    EXPECT_EQ(r.firstErrLine(), c.firstErrLine);
    // An empty firstErrLine stands for success and decides all three checks: nothing on the first
    // error line, status 0 and the input copied. Otherwise the status is 2 and nothing is written.
    EXPECT_EQ(r.status, c.firstErrLine.empty() ? 0 : 2);
    EXPECT_EQ(r.out, c.firstErrLine.empty() ? "plain notes\n" : "");
    ::chmod((d.path() + "/config").c_str(), 0755);  // for the clean-up
  }
  TINCT_SKIP_IF_CASES_LEFT_OUT();
}

TEST_F(CliTest, WriteFailuresAreFailures) {
  struct WriteCase {
    Sink sink;
    const char* firstErrLine;
  };
  // The full device refuses the bytes and the closed descriptor refuses the call, so the two
  // reports differ in their reason only.
  for (const auto& c :
       {WriteCase{Sink::DevFull, "panic: write /dev/stdout: no space left on device"},
        WriteCase{Sink::Closed, "panic: write /dev/stdout: bad file descriptor"}}) {
    // The plain copy, and the rules path with colour off: characters streamed as read.
    dir.write("config/rul.conf", "'[a-z]+': RED\n");
    // The .rul extension leads to config/rul.conf, while notes.txt and binary.bin have no rule
    // file and take the plain copy.
    dir.write("notes.rul", "plain notes \xC3\xA9\n");
    // The inputs are at most 256 bytes long, so with buffered output the error may appear only at
    // the final flush, and it must still become a failure.
    for (const char* file : {"notes.txt", "binary.bin", "notes.rul"}) {
      RunResult r = runTinct({.args = {file}, .cwd = dir.path(), .sink = c.sink});
      EXPECT_EQ(r.firstErrLine(), c.firstErrLine) << file;
      EXPECT_EQ(r.status, 2) << file;
    }
  }
}

// Covers the usual "tinct file | head" situation: the process dies of SIGPIPE like other filters,
// with no report. The .log input takes the plain copy and the .rul input goes through the rules.
TEST_F(CliTest, ReaderClosingEarlyEndsTinctQuietly) {
  dir.write("config/rul.conf", "'x+': RED\n");
  for (const char* file : {"big.log", "big.rul"}) {
    SCOPED_TRACE(file);
    // 8 << 20 is 8 MiB, far more than a pipe holds by default, so there is still output to write
    // when the reader leaves.
    dir.write(file, std::string(8 << 20, 'x'));
    RunResult r = runTinct({.args = {file}, .cwd = dir.path(), .sink = Sink::Truncate});
    EXPECT_EQ(r.signal, SIGPIPE);
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(CliTest, FailureTextsAreHarmlessToATerminal) {
  struct EscapeCase {
    const char* name;
    std::string arg;
    std::string ruleFile;  // config/rul.conf, when the argument names a .rul input
    std::string firstErrLine;
  };
  // notes.txt is a regular file, so a path that goes through it fails this way whatever bytes
  // follow. Odd names can thus be tested without creating them.
  const std::string notDir = ": not a directory";
  // Names and rule-file text are escaped differently: ESC in a name appears in shell quoting as
  // octal \033, while in a colour or a rule-file item it appears as \x1b.
  const std::vector<EscapeCase> cases = {
      // A name is shown as a shell reads it back, its control characters spelt out.
      {"newline and escape in a name", "notes.txt/a\nb\x1b[31mc", "",
       "panic: stat 'notes.txt/a'$'\\n''b'$'\\033''[31mc'" + notDir},
      {"tab, carriage return, DEL", "notes.txt/a\tb\rc\x7f", "",
       "panic: stat 'notes.txt/a'$'\\t''b'$'\\r''c'$'\\177'" + notDir},
      {"C1 control and a byte that is not UTF-8", "notes.txt/\xC2\x9Bn\xE9", "",
       "panic: stat notes.txt/\\xc2\\x9bn\\xe9" + notDir},
      {"a name a shell would split is quoted", "notes.txt/caf\xC3\xA9 back\\slash $x", "",
       "panic: stat 'notes.txt/caf\xC3\xA9 back\\slash $x'" + notDir},
      {"a plain name stays as it is", "notes.txt/caf\xC3\xA9-1.c", "",
       "panic: stat notes.txt/caf\xC3\xA9-1.c" + notDir},
      {"escape in a rule file", "notes.rul", "'a': \"RED\\e[5m\"\n",
       "panic: Invalid color: RED\\x1b[5m"},
      {"bidirectional override in a rule file", "notes.rul", "'a': \"RED\\u202E\"\n",
       "panic: Invalid color: RED\\xe2\\x80\\xae"},
      {"bidirectional isolate in a name", "notes.txt/\xE2\x81\xA6x\xE2\x81\xA9", "",
       "panic: stat notes.txt/\\xe2\\x81\\xa6x\\xe2\\x81\\xa9" + notDir},
      // Its line breaks are the report's own; a newline from the rule file is escaped.
      {"a report of several lines", "notes.rul", "- red\n- 1\n- \"a\\nb\\e[5m\"\n",
       "panic: yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `red` into a rule "
       "entry\n  line 2: cannot unmarshal !!int `1` into a rule entry\n  line 3: cannot "
       "unmarshal !!str `a\\nb\\x1b[5m` into a rule entry"},
  };
  dir.write("notes.rul", "plain notes\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For cases without a rule file an earlier one may stay in place; their arguments do not end
    // in .rul, so it is not looked up.
    if (!c.ruleFile.empty()) dir.write("config/rul.conf", c.ruleFile);
    RunResult r = runTinct({.args = {c.arg}, .cwd = dir.path(), .sink = Sink::Terminal});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The whole failure, then the trace; nothing a terminal acts on.
    EXPECT_EQ(r.err.substr(0, c.firstErrLine.size() + 2), c.firstErrLine + "\n\n");
    // These two searches cover the trace as well as the report. Newline is not searched for,
    // because the report's own line breaks are legitimate.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.err.find('\r'), std::string::npos);
    // The trace names its functions as they were written.
    EXPECT_NE(r.err.find("(tinct::panic("), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace tinct::test

namespace tinct::test {
namespace {

// Framed bytes as a terminal gets them.
std::string framed(const std::string& open, const std::string& character) {
  // Each character gets a frame of its own: framed("31", "b") is ESC[31m, b, ESC[0m. With an empty
  // `open` the sequence is ESC[m, expected around characters that no rule painted.
  return "\x1b[" + open + "m" + character + "\x1b[0m";
}

class HighlightCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both rules match the b of "ab", and the expected output has it in red, so the earlier rule
    // wins. The accented letters stay unpaired with a colour because \w covers ASCII only.
    dir.write("config/txt.conf", "'b': RED\n'\\w+': MAGENTA\n");
    // A UTF-8 e acute is one character as it stands; a Latin-1 one is the character E9.
    dir.write("notes.txt", "ab \xC3\xA9\xE9\n");
  }
  TempDir dir;
  // Six frames for seven input bytes: a, b, space, the two-byte letter, the lone byte E9 now
  // written as C3 A9, and the newline.
  const std::string coloured = framed("38;2;254;141;255", "a") + framed("31", "b") +
                               framed("", " ") + framed("", "\xC3\xA9") + framed("", "\xC3\xA9") +
                               framed("", "\n");
  // With colour off the rules path still writes E9 as C3 A9. A plain copy, made when there is no
  // rule file, would keep the single byte.
  const std::string bare = "ab \xC3\xA9\xC3\xA9\n";
};

TEST_F(HighlightCliTest, ColourSwitchDecidesBetweenFramedAndBareCharacters) {
  struct SwitchCase {
    const char* name;
    Sink sink;
    std::vector<std::pair<std::string, std::string>> env;
    bool withoutTerm;
    bool colour;
  };
  // Only the exact value "dumb" turns colour off; "DUMB", "dumber" and an unset TERM leave it on.
  // NO_COLOR counts by being non-empty, so "0" turns colour off and an empty value does not.
  const std::vector<SwitchCase> cases = {
      {"terminal", Sink::Terminal, {}, false, true},
      {"pipe", Sink::Pipe, {}, false, false},
      {"TERM dumb", Sink::Terminal, {{"TERM", "dumb"}}, false, false},
      {"TERM DUMB", Sink::Terminal, {{"TERM", "DUMB"}}, false, true},
      {"TERM dumber", Sink::Terminal, {{"TERM", "dumber"}}, false, true},
      {"TERM unset", Sink::Terminal, {}, true, true},
      {"NO_COLOR set", Sink::Terminal, {{"NO_COLOR", "0"}}, false, false},
      {"NO_COLOR empty", Sink::Terminal, {{"NO_COLOR", ""}}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options{.args = {"notes.txt"}, .cwd = dir.path(), .sink = c.sink, .env = c.env};
    options.withoutTerm = c.withoutTerm;
    // A case that brings its own TERM also gets withoutTerm, so its table row need not say so. The
    // size is tested first because c.env[0] does not exist for an empty list.
    if (c.env.size() == 1 && c.env[0].first == "TERM") options.withoutTerm = true;
    RunResult r = runTinct(options);
    EXPECT_EQ(r.out, c.colour ? coloured : bare);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST_F(HighlightCliTest, TypicalRunPaintsStringsOverWords) {
  // The b inside the quotes matches both patterns. The string rule comes first, so b is expected
  // in green (32), and only the a outside is blue (34).
  dir.write("config/txt.conf", "'\"[^\"]*\"': GREEN\n'[a-z]+': BLUE\n");
  dir.write("t.txt", "a \"b\"");
  RunResult r = runTinct({.args = {"t.txt"}, .cwd = dir.path(), .sink = Sink::Terminal});
  EXPECT_EQ(r.out, framed("34", "a") + framed("", " ") + framed("32", "\"") + framed("32", "b") +
                       framed("32", "\""));
  EXPECT_EQ(r.status, 0);
}

TEST_F(HighlightCliTest, EmptyRuleFileFramesEveryByteInNone) {
  // A file with nothing but a comment gives no rules, yet it still counts as a rule file: the
  // output is framed and re-encoded, not copied.
  dir.write("config/txt.conf", "# nothing yet\n");
  RunResult r = runTinct({.args = {"notes.txt"}, .cwd = dir.path(), .sink = Sink::Terminal});
  EXPECT_EQ(r.out, framed("", "a") + framed("", "b") + framed("", " ") + framed("", "\xC3\xA9") +
                       framed("", "\xC3\xA9") + framed("", "\n"));
  // With no characters there is nothing to frame, so not even a lone reset may be written.
  dir.write("empty.txt", "");
  r = runTinct({.args = {"empty.txt"}, .cwd = dir.path(), .sink = Sink::Terminal});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
}

// Fixes the order of the work: rules are read and checked before the input is opened, and nothing
// is written until both have succeeded.
TEST_F(HighlightCliTest, RuleFileFaultsComeFirstAndBeforeAnyOutput) {
  struct FaultCase {
    const char* name;
    std::string ruleFile;  // empty: config/txt.conf is a directory
    const char* input;
    std::string firstErrLine;
    bool unprivileged = false;
  };
  // The bad colour and the bad pattern are paired with inputs that would fail too, so the report
  // shows which check ran first. The last two cases repeat those inputs with good rules, to show
  // that they do fail.
  const std::vector<FaultCase> cases = {
      {"rule file is a directory", "", "notes.txt", "panic: read config/txt.conf: is a directory"},
      {"bad colour, unreadable input", "'a': Red\n", "secret.txt", "panic: Invalid color: Red",
       true},
      {"bad pattern, directory input", "'(': RED\n", "dir.txt",
       "panic: invalid pattern `(`: missing ): ("},
      {"good rules, unreadable input", "'a': RED\n", "secret.txt",
       "panic: open secret.txt: permission denied", true},
      {"good rules, directory input", "'a': RED\n", "dir.txt",
       "panic: read dir.txt: is a directory"},
  };
  dir.write("secret.txt", "x", 0000);
  // The directory's name ends in .txt so that config/txt.conf is looked up for it.
  dir.mkdir("dir.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all handles what the previous case left, be it a file or a directory; a directory
    // could not be overwritten by a file.
    std::filesystem::remove_all(dir.path() + "/config/txt.conf");
    if (c.ruleFile.empty())
      dir.mkdir("config/txt.conf");
    else
      dir.write("config/txt.conf", c.ruleFile);
    for (Sink sink : {Sink::Terminal, Sink::Pipe}) {
      RunResult r = runTinct(
          {.args = {c.input}, .cwd = dir.path(), .sink = sink, .unprivileged = c.unprivileged});
      if (skippedUnprivileged(r, c.name)) continue;
      EXPECT_EQ(r.firstErrLine(), c.firstErrLine);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
    }
  }
  TINCT_SKIP_IF_CASES_LEFT_OUT();
}

// A rule file is a regular file: a FIFO, a device or a socket in its place is refused before
// anything is read from it, where reading would wait for a writer or for the keyboard; a
// link that leads nowhere is no rule file, and the input is copied as it is.
TEST_F(HighlightCliTest, RuleFileThatIsNoRegularFileIsRefusedBeforeAnythingIsRead) {
  // Absolute, because the test process has another working directory than tinct, whose reports
  // show the relative name.
  const std::string ruleFile = dir.path() + "/config/txt.conf";
  struct KindCase {
    const char* name;
    std::function<void()> make;
    std::string firstErrLine;  // empty: no rule file
  };
  // Kept outside the lambda so that the socket stays open through the runs and is closed at the
  // end; -1 means none was made.
  int socketFd = -1;
  const std::vector<KindCase> cases = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(ruleFile.c_str(), 0644), 0); },
       "panic: read config/txt.conf: is a FIFO, not a regular file"},
      {"a link to a terminal-like device", [&] { ::symlink("/dev/null", ruleFile.c_str()); },
       "panic: read config/txt.conf: is a character device, not a regular file"},
      {"a socket",
       [&] {
         socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         // An ASSERT inside the lambda leaves only the lambda, not the test.
         ASSERT_GE(socketFd, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         // Relative, as a socket's path must be short.
         const std::string name = "config/txt.conf";
         // addr was zeroed, so the 15 characters copied are followed by the terminating NUL.
         std::copy(name.begin(), name.end(), addr.sun_path);
         // The working directory belongs to the whole process. It is put back before the result of
         // bind is asserted, so a failure does not leave later cases in the scratch directory; the
         // writer thread has not started yet.
         const std::string cwd = std::filesystem::current_path();
         std::filesystem::current_path(dir.path());
         const int bound = ::bind(socketFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
         std::filesystem::current_path(cwd);
         ASSERT_EQ(bound, 0);
       },
       "panic: read config/txt.conf: is a socket, not a regular file"},
      {"a dangling link", [&] { ::symlink("nowhere.conf", ruleFile.c_str()); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Making a FIFO, link or socket fails if the name is taken. For a link this removes the link,
    // not what it points to.
    std::filesystem::remove(ruleFile);
    c.make();
    for (Sink sink : {Sink::Terminal, Sink::Pipe}) {
      // A writer at the other end of a FIFO, should tinct open it: tinct would then read
      // rules from it instead of refusing it.
      std::atomic<bool> done{false}, opened{false};
      std::thread writer([&] {
        while (!done) {
          // With O_NONBLOCK, opening a FIFO for writing fails at once while nobody has it open for
          // reading, so success shows that tinct opened it. Without O_CREAT the dangling link's
          // target is not created.
          const int fd = ::open(ruleFile.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) {
            opened = true;
            (void)!::write(fd, "'a': RED\n", 9);
            ::close(fd);
            return;
          }
          ::usleep(1000);
        }
      });
      RunResult r = runTinct({.args = {"notes.txt"}, .cwd = dir.path(), .sink = sink});
      // Set only after tinct has ended, so the writer keeps trying for the whole run. The join
      // comes before `opened` is read and before the next round replaces the rule file.
      done = true;
      writer.join();
      EXPECT_EQ(r.firstErrLine(), c.firstErrLine);
      if (c.firstErrLine.empty()) {
        EXPECT_EQ(r.status, 0);
        // No rule file means a plain copy, so the byte E9 comes through as it was.
        EXPECT_EQ(r.out, "ab \xC3\xA9\xE9\n");
      } else {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Limited to the FIFO because the writer can open /dev/null at any time, which says
        // nothing about tinct.
        EXPECT_FALSE(opened && std::string(c.name) == "a FIFO");
      }
    }
  }
  if (socketFd >= 0) ::close(socketFd);
}

TEST_F(HighlightCliTest, HostileRuleFilesEndWithAReport) {
  // Far deeper than the limit of 100, so reading stops at the 101st bracket.
  std::string nested(100000, '[');
  // Each later list holds ten aliases of the one before it. Expanded in full, a0 has 10 items, a1
  // has 100 and a9 has 10 to the power 10. The expected report is about the first value being a
  // list, reached without expanding them.
  std::string bomb = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i < 10; ++i) {
    std::string prev = std::string("*a").append(std::to_string(i - 1));
    bomb.append("a")
        .append(std::to_string(i))
        .append(": &a")
        .append(std::to_string(i))
        .append(" [");
    for (int j = 0; j < 10; ++j) bomb.append(j ? ", " : "").append(prev);
    bomb.append("]\n");
  }
  std::string many;
  // The keys k0 to k39999 are distinct, so 40000 separate rules are counted against the limit of
  // 32768.
  for (int i = 0; i < 40000; ++i) many.append("'k").append(std::to_string(i)).append("': RED\n");
  struct HostileCase {
    const char* name;
    std::string ruleFile;
    std::string firstErrLine;
  };
  // The same one-megabyte key fails in two ways: as a simple key YAML limits its length, so the
  // parser refuses it; after "? " it is read, and the pattern compiler refuses it. Long texts are
  // quoted up to 256 characters, followed by their full size, here 1 << 20 or 1048576 bytes.
  const std::vector<HostileCase> cases = {
      {"deep nesting", nested, "panic: yaml: line 1: exceeded max depth of 100"},
      {"alias bomb", bomb,
       "panic: type mismatch: colour on line 1 of config/txt.conf is a list, not text"},
      {"forty thousand entries", many,
       "panic: config/txt.conf holds 40000 rules; at most 32768 fit in the memory for rules"},
      {"forty thousand entries after a bad one", "'z': Nope\n" + many,
       "panic: Invalid color: Nope"},
      {"a colour name of 100,000 characters", "'a': " + std::string(100000, 'X') + "\n",
       "panic: Invalid color: " + std::string(256, 'X') + "... (100000 bytes)"},
      {"one megabyte key", "'" + std::string(1 << 20, 'k') + "': RED\n",
       "panic: yaml: line 1: mapping values are not allowed in this context"},
      {"explicit one megabyte key", "? '" + std::string(1 << 20, 'k') + "'\n: RED\n",
       "panic: invalid pattern `" + std::string(256, 'k') +
           "...` (1048576 bytes): pattern too large - compile failed"},
      {"explicit long key", "? '" + std::string(100000, 'k') + "'\n: Nope\n",
       "panic: Invalid color: Nope"},
      {"pattern too large", "'\\pL{1000}': RED\n",
       "panic: invalid pattern `\\pL{1000}`: pattern too large - compile failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("config/txt.conf", c.ruleFile);
    RunResult r = runTinct({.args = {"notes.txt"}, .cwd = dir.path(), .sink = Sink::Terminal});
    // The exact report matters as much as the status: it shows that the intended limit stopped the
    // run and not some later failure.
    EXPECT_EQ(r.firstErrLine(), c.firstErrLine);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace tinct::test
