// Edges where a careless copy goes wrong: a file copied into itself, inputs that never
// end, pipes that arrive a line at a time, and an output that fails only when closed.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs.h"
#include "platform/output.h"
#include "tests/harness.h"

namespace tinct::test {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

struct FileRun {
  int status = -1;
  std::string err;
};

// The harness writes into a pipe or a terminal; these runs write into a regular file,
// opened as the shell opens it for `>>` (O_APPEND) or `1<>` (O_RDWR).
FileRun runIntoFile(const std::string& cwd, const std::string& arg, const std::string& output,
                    int flags) {
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // A copy into itself that does not stop ends at 64 MiB (SIGXFSZ), not when the disk
    // is full.
    const struct rlimit cap = {64 << 20, 64 << 20};
    ::setrlimit(RLIMIT_FSIZE, &cap);
    int fd = ::open(output.c_str(), flags | O_CREAT, 0644);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(err[1], 2) < 0 || ::chdir(cwd.c_str()) != 0)
      ::_exit(127);
    char* env[] = {const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    char* argv[] = {const_cast<char*>(TINCT_BINARY), const_cast<char*>(arg.c_str()), nullptr};
    ::execve(argv[0], argv, env);
    ::_exit(127);
  }
  ::close(err[1]);
  FileRun run;
  char buf[4096];
  for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) != 0;) {
    if (n > 0) run.err.append(buf, static_cast<std::size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  ::close(err[0]);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return run;
}

TEST(EdgesTest, InputThatIsTheOutputFileIsRefusedBeforeAnyByte) {
  // Larger than every buffer, so that a copy into itself would not end by itself.
  const std::string big(1 << 20, 'x');
  struct SameCase {
    const char* name;
    std::string input, output;  // output empty: the input itself
    int flags;
    bool rules;                 // config/txt.conf applies, colour off
    std::string firstErrLine;   // empty: a success
    std::string contents = "";  // of the input, empty: `big`
  };
  const std::vector<SameCase> cases = {
      {"plain copy, appending", "f.txt", "", O_WRONLY | O_APPEND, false,
       "panic: f.txt: input file is output file"},
      {"plain copy, in place", "f.txt", "", O_RDWR, false,
       "panic: f.txt: input file is output file"},
      {"rules, colour off, appending", "f.txt", "", O_WRONLY | O_APPEND, true,
       "panic: f.txt: input file is output file"},
      {"through a link", "link.txt", "f.txt", O_WRONLY | O_APPEND, false,
       "panic: link.txt: input file is output file"},
      {"name that needs quoting", "my f.txt", "", O_WRONLY | O_APPEND, false,
       "panic: 'my f.txt': input file is output file"},
      {"empty file: nothing to write", "f.txt", "", O_WRONLY | O_APPEND, false, "", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string contents = c.contents == "-" ? "" : big;
    const std::string target = dir.write(c.output.empty() ? c.input : c.output, contents);
    if (!c.output.empty()) fs::create_symlink(c.output, dir.path() + "/" + c.input);
    if (c.rules) dir.write("config/txt.conf", "'x': RED\n");
    FileRun r = runIntoFile(dir.path(), c.input, target, c.flags);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.firstErrLine);
    EXPECT_EQ(r.status, c.firstErrLine.empty() ? 0 : 2);
    EXPECT_TRUE(contentsOf(target) == contents);  // untouched
  }
  // Into another file, the copy goes through.
  TempDir dir;
  dir.write("f.txt", big);
  const std::string other = dir.path() + "/copy.txt";
  FileRun r = runIntoFile(dir.path(), "f.txt", other, O_WRONLY | O_APPEND);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(contentsOf(other) == big);
}

TEST(EdgesTest, RuleFileThatNeverEndsIsReadOnlyToItsBound) {
  TempDir dir;
  dir.write("a.c", "int a;\n");
  dir.mkdir("config");
  struct BoundCase {
    const char* name;
    std::function<void(const std::string&)> make;  // makes config/c.conf
    std::string report;
  };
  const std::vector<BoundCase> cases = {
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       "panic: read config/c.conf: is a character device, not a regular file"},
      {"one byte over, told by its size",
       [](const std::string& p) {
         std::ofstream(p).close();
         fs::resize_file(p, (4u << 20) + 1);
       },
       "panic: read config/c.conf: file too large (more than 4 MiB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path() + "/config/c.conf";
    fs::remove(path);
    c.make(path);
    for (Sink sink : {Sink::Pipe, Sink::Terminal}) {
      RunResult r = runTinct({.args = {"a.c"}, .cwd = dir.path(), .sink = sink});
      EXPECT_EQ(r.firstErrLine(), c.report);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST(EdgesTest, PipesArePassedOnAsTheyArrive) {
  struct PipeCase {
    const char* name;
    const char* fifo;
    bool rules;
  };
  for (const PipeCase& c : {PipeCase{"plain copy", "feed.txt", false},
                            PipeCase{"rules, colour off", "feed.txt", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.rules) dir.write("config/txt.conf", "'e': RED\n");
    const std::string path = dir.path() + "/" + c.fifo;
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    std::mutex m;
    std::condition_variable cv;
    bool release = false, secondSent = false, firstBeforeSecond = false;
    // The second line waits for the first to come out. A tinct that held the first back
    // until the end gets the second after a long wait all the same, so that the case fails
    // rather than hangs.
    std::thread writer([&] {
      int fd = ::open(path.c_str(), O_WRONLY);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, "first\n", 6), 6);
      {
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::seconds(30), [&] { return release; });
        secondSent = true;
      }
      ASSERT_EQ(::write(fd, "second\n", 7), 7);
      ::close(fd);
    });
    RunResult r = runTinct({.args = {c.fifo}, .cwd = dir.path(), .onFirstOutput = [&] {
                              std::lock_guard<std::mutex> lock(m);
                              firstBeforeSecond = !secondSent;
                              release = true;
                              cv.notify_all();
                            }});
    // Should tinct have gone early, a reader of our own keeps the writer from blocking or
    // taking SIGPIPE.
    int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    {
      std::lock_guard<std::mutex> lock(m);
      release = true;
      cv.notify_all();
    }
    writer.join();
    ::close(reader);
    EXPECT_TRUE(firstBeforeSecond);
    EXPECT_EQ(r.out, "first\nsecond\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }
}

TEST(EdgesTest, ClosingStandardOutputIsChecked) {
  TempDir dir;
  dir.write("c.txt", "hi\n");
  dir.write("empty.txt", "");
  dir.write("config/log.conf", "'h': RED\n");
  dir.write("empty.log", "");
  // A close that reports a write the file system could not finish, as NFS may; built here
  // so that no build step is needed for it.
  const std::string shim = dir.path() + "/close_fails.so";
  const std::string source = dir.write("close_fails.c",
                                       "#define _GNU_SOURCE\n"
                                       "#include <dlfcn.h>\n"
                                       "#include <errno.h>\n"
                                       "int close(int fd) {\n"
                                       "  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "
                                       "\"close\");\n"
                                       "  int r = real(fd);\n"
                                       "  if (fd == 1 && r == 0) { errno = EIO; return -1; }\n"
                                       "  return r;\n"
                                       "}\n");
  const bool haveShim =
      std::system(("cc -shared -fPIC -o '" + shim + "' '" + source + "' -ldl").c_str()) == 0;
  struct CloseCase {
    const char* name;
    const char* input;
    Sink sink;
    bool closeFails;
    std::string out;
    std::string firstErrLine;  // empty: a success
  };
  const std::vector<CloseCase> cases = {
      {"close reports a failed write", "c.txt", Sink::Pipe, true, "hi\n",
       "panic: close /dev/stdout: input/output error"},
      {"... with nothing written", "empty.txt", Sink::Pipe, true, "",
       "panic: close /dev/stdout: input/output error"},
      {"closed by the caller, nothing written", "empty.txt", Sink::Closed, false, "", ""},
      {"closed by the caller, rules, nothing written", "empty.log", Sink::Closed, false, "", ""},
      {"closes cleanly", "c.txt", Sink::Pipe, false, "hi\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.closeFails && !haveShim) {
      test::leaveCaseOut(c.name, "no C compiler to build the close shim");
      continue;
    }
    RunOptions options{.args = {c.input}, .cwd = dir.path(), .sink = c.sink};
    if (c.closeFails) {
      // The sanitizer runtime wants to be loaded first; the shim does not disturb it.
      options.env = {{"LD_PRELOAD", shim}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    }
    RunResult r = runTinct(options);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.firstErrLine(), c.firstErrLine);
    EXPECT_EQ(r.status, c.firstErrLine.empty() ? 0 : 2);
  }
  TINCT_SKIP_IF_CASES_LEFT_OUT();
}

TEST(EdgesTest, NamesInReportsAreQuotedWhereAShellWouldNeedIt) {
  // As "input file is output file" shows one, control characters and all, on its first line.
  TempDir dir;
  const std::string name = "a\nb\x1b[31m.txt";
  const std::string target = dir.write(name, "x");
  FileRun r = runIntoFile(dir.path(), name, target, O_WRONLY | O_APPEND);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "panic: 'a'$'\\n''b'$'\\033''[31m.txt': input file is output file");
}

}  // namespace
}  // namespace tinct::test
