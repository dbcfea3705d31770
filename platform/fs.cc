#include "platform/fs.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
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

bool isRegular(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = kKiB * kKiB;

// A bound as people write it: "64 MiB", "8 KiB", "10 bytes".
std::string sizeText(std::size_t n) {
  if (n >= kMiB && n % kMiB == 0) return std::to_string(n / kMiB) + " MiB";
  if (n >= kKiB && n % kKiB == 0) return std::to_string(n / kKiB) + " KiB";
  return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

[[noreturn]] void tooLarge(const std::string& path, std::size_t limit) {
  panic(fileFailure("read", path, EFBIG) + " (more than " + sizeText(limit) + ")");
}

// Characters a shell takes as part of a plain word wherever they stand.
bool plainCharacter(unsigned char c) {
  return c >= 0x80 || std::isalnum(c) != 0 ||
         std::string_view("%+,-./:@]_").find(c) != std::string_view::npos;
}

// The escape that spells a control character inside $'...'.
std::string controlEscape(unsigned char c) {
  static constexpr std::string_view kLetters = "abtnvfr";  // 7 to 13
  if (c >= '\a' && c <= '\r') return std::string("\\") + kLetters[c - '\a'];
  const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                        static_cast<char>('0' + ((c >> 3) & 7)), static_cast<char>('0' + (c & 7)),
                        '\0'};
  return octal;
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

int openForReading(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) panic(fileFailure("open", path, errno));
  return fd;
}

std::string fileFailure(std::string_view op, std::string_view path, int err) {
  std::string text(op);
  text += ' ';
  text += quotedName(path);
  text += ": ";
  std::string description = strerror(err);
  if (!description.empty())
    description[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(description[0])));
  text += description;
  return text;
}

std::string quotedName(std::string_view name) {
  bool plain = !name.empty();
  for (std::size_t i = 0; i < name.size() && plain; ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    // '#' and '~' are special only at the start of a word; braces only standing alone.
    plain = plainCharacter(c) || ((c == '#' || c == '~') && i > 0) ||
            ((c == '{' || c == '}') && name.size() > 1);
  }
  if (plain) return std::string(name);
  std::string text;
  bool inQuotes = false;
  auto quotes = [&](bool open) {
    if (inQuotes != open) text += '\'';
    inQuotes = open;
  };
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      quotes(false);
      text += "$'" + controlEscape(c) + "'";
    } else if (c == '\'') {
      quotes(false);
      text += "\\'";
    } else {
      quotes(true);
      text += ch;
    }
  }
  if (name.empty()) quotes(true);
  quotes(false);
  return text;
}

FileStatus fileStatus(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {.error = errno};
  return {.regular = S_ISREG(st.st_mode),
          .device = static_cast<std::uint64_t>(st.st_dev),
          .inode = static_cast<std::uint64_t>(st.st_ino),
          .size = static_cast<std::uint64_t>(st.st_size)};
}

int statError(const std::string& path) {
  return fileStatus(path).error;
}

bool isSameNonEmptyFile(const FileStatus& file, int fd) {
  struct stat out;
  if (file.error != 0 || ::fstat(fd, &out) != 0) return false;
  return file.regular && file.device == static_cast<std::uint64_t>(out.st_dev) &&
         file.inode == static_cast<std::uint64_t>(out.st_ino) && file.size > 0;
}

std::size_t inputReadLimit() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return kInputReadLimitFallback;
  std::size_t share =
      static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize) / kInputMemoryDivisor;
  return std::max(share / kMiB * kMiB, kMiB);
}

std::string readWholeFile(const std::string& path, std::size_t limit) {
  Fd fd(openForReading(path));
  return readWholeFile(fd.get(), path, limit);
}

std::string readWholeFile(int fd, const std::string& path, std::size_t limit) {
  // One byte beyond the limit is the most ever read: it tells a file that holds more.
  const std::size_t most = limit == SIZE_MAX ? limit : limit + 1;
  struct stat st;
  std::size_t expected = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    if (static_cast<std::uintmax_t>(st.st_size) > limit) tooLarge(path, limit);
    expected = static_cast<std::size_t>(st.st_size);
  }
  // One byte beyond the expected size, so that reaching the end needs no second buffer;
  // a file that grows meanwhile is read on to its new end, or to the limit.
  std::string data;
  data.resize(std::min(expected + 1, most));
  std::size_t used = 0;
  for (;;) {
    if (used > limit) tooLarge(path, limit);
    if (used == data.size()) data.resize(data.size() > most / 2 ? most : data.size() * 2);
    std::size_t n = readSome(fd, path, data.data() + used, data.size() - used);
    if (n == 0) break;
    used += n;
  }
  // Not shrunk to fit: that would copy the whole file once more for one spare byte.
  data.resize(used);
  return data;
}

namespace {

// What a file that is no regular one is, as a report names it.
const char* kindOfFile(mode_t mode) {
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode)) return "is a character device";
  if (S_ISBLK(mode)) return "is a block device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is of an unknown kind";
}

// Aborts unless `st` is a regular file's status; a directory gets the wording a read of it
// would give.
void mustBeRegular(const struct stat& st, const std::string& path) {
  if (S_ISREG(st.st_mode)) return;
  if (S_ISDIR(st.st_mode)) panic(fileFailure("read", path, EISDIR));
  panic("read " + quotedName(path) + ": " + kindOfFile(st.st_mode) + ", not a regular file");
}

}  // namespace

std::string readWholeRegularFile(const std::string& path, std::size_t limit) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) panic(fileFailure("stat", path, errno));
  mustBeRegular(st, path);
  // Not blocking, so that a FIFO put in its place meanwhile cannot hold the open until a
  // writer comes; a terminal opened so does not become the controlling one. The status is
  // then asked again of what was opened.
  int raw;
  do {
    raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (raw < 0 && errno == EINTR);
  if (raw < 0) panic(fileFailure("open", path, errno));
  Fd fd(raw);
  if (::fstat(fd.get(), &st) != 0) panic(fileFailure("stat", path, errno));
  mustBeRegular(st, path);
  return readWholeFile(fd.get(), path, limit);
}

namespace {

// Hands the open file to `chunk` piece by piece; flushes `out` after each piece unless the
// file is a regular one: a pipe or a terminal hands over what its writer has so far, and
// waiting for a full buffer would hold back lines until the writer is done.
void passChunks(int fd, const std::string& path, Output& out,
                const std::function<void(std::string_view)>& chunk) {
  const bool regular = isRegular(fd);
  std::unique_ptr<char[]> buf(new char[kReadChunkSize]);
  for (;;) {
    std::size_t n = readSome(fd, path, buf.get(), kReadChunkSize);
    if (n == 0) return;
    chunk(std::string_view(buf.get(), n));
    if (!regular) out.flush();
  }
}

}  // namespace

void readChunks(const std::string& path, Output& out,
                const std::function<void(std::string_view)>& chunk) {
  Fd fd(openForReading(path));
  passChunks(fd.get(), path, out, chunk);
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
  passChunks(fd.get(), path, out, [&out](std::string_view piece) { out.write(piece); });
  out.flush();
}

}  // namespace tinct
