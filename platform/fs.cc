#include "platform/fs.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/abort.h"
#include "platform/output.h"
#include "tunables.h"

namespace tinct {
namespace {

// Closes on every way out; a failed run never needs it, but tests and fuzzers live on.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

int openForReading(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) panic(fileFailure("open", path, errno));
  return fd;
}

// Bytes read into p, 0 at the end of the file; aborts on failure.
std::size_t readSome(int fd, const std::string& path, char* p, std::size_t n) {
  for (;;) {
    ssize_t r = ::read(fd, p, n);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno != EINTR) panic(fileFailure("read", path, errno));
  }
}

}  // namespace

std::string fileFailure(std::string_view op, std::string_view path, int err) {
  std::string text(op);
  text += ' ';
  text += path;
  text += ": ";
  std::string description = strerror(err);
  if (!description.empty())
    description[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(description[0])));
  text += description;
  return text;
}

int statError(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? 0 : errno;
}

std::string readWholeFile(const std::string& path) {
  Fd fd(openForReading(path));
  struct stat st;
  std::size_t expected = 0;
  if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    expected = static_cast<std::size_t>(st.st_size);
  // One byte beyond the expected size, so that reaching the end needs no second buffer;
  // a file that grows meanwhile is read on to its new end.
  std::string data;
  data.resize(expected + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    std::size_t n = readSome(fd.get(), path, data.data() + used, data.size() - used);
    if (n == 0) break;
    used += n;
  }
  // Not shrunk to fit: that would copy the whole file once more for one spare byte.
  data.resize(used);
  return data;
}

void readChunks(const std::string& path, const std::function<void(std::string_view)>& chunk) {
  Fd fd(openForReading(path));
  std::unique_ptr<char[]> buf(new char[kReadChunkSize]);
  for (;;) {
    std::size_t n = readSome(fd.get(), path, buf.get(), kReadChunkSize);
    if (n == 0) return;
    chunk(std::string_view(buf.get(), n));
  }
}

void copyFile(const std::string& path, Output& out) {
  Fd fd(openForReading(path));
  out.flush();
  // The kernel moves the bytes without a trip through our memory. When it refuses, for
  // whatever reason, plain reads and writes take over from the same offset: they tell an
  // input failure from an output failure, which a refused copy call cannot.
  for (;;) {
    ssize_t n = ::sendfile(out.fd(), fd.get(), nullptr, kKernelCopyChunk);
    if (n == 0) return;
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
  }
  std::unique_ptr<char[]> buf(new char[kReadChunkSize]);
  for (;;) {
    std::size_t n = readSome(fd.get(), path, buf.get(), kReadChunkSize);
    if (n == 0) break;
    out.write(std::string_view(buf.get(), n));
  }
  out.flush();
}

}  // namespace tinct
