#include "platform/input.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/abort.h"
#include "platform/fs.h"

namespace tinct {
namespace {

// The one mapping a run has, for the handler of SIGBUS, which a shrunken file raises on a
// page it no longer has, and a file that cannot be read (a disk's I/O error, a page the
// kernel could not fill) on a page it still has.
char* volatile regionBegin = nullptr;
volatile std::size_t regionLength = 0;
volatile int regionFd = -1;
std::uintptr_t pageSize = 4096;
volatile sig_atomic_t pageLost = 0;
volatile sig_atomic_t pageUnreadable = 0;  // a page lost while the file still covered it

// mmap is not among the calls POSIX promises safe in a handler, but on Linux it is the
// bare system call, which takes no lock and touches no state of the process's own that
// the interrupted code could hold half-changed (errno aside, which is kept); and doing
// without it would mean jumping out of the middle of a pattern search, leaving the
// engine's caches and locks as they were. So the handler maps a page of zeros over the
// lost one and nothing else.
void onBusError(int, siginfo_t* info, void*) {
  const int saved = errno;
  char* at = static_cast<char*>(info->si_addr);
  char* begin = regionBegin;
  if (begin != nullptr && at >= begin && at < begin + regionLength) {
    // A page of zeros in its place lets the faulting read finish; the pass learns of it
    // before it writes anything that was read there.
    char* page = at - (reinterpret_cast<std::uintptr_t>(at) & (pageSize - 1));
    // Asked now, at the fault, what the file holds: the size it has later tells nothing of
    // why the page was missing then.
    struct stat st;
    const auto offset = static_cast<std::size_t>(std::max(page, begin) - begin);
    if (::fstat(regionFd, &st) == 0 && st.st_size > 0 &&
        static_cast<std::size_t>(st.st_size) > offset)
      pageUnreadable = 1;
    if (::mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      pageLost = 1;
      errno = saved;
      return;
    }
  }
  // Not ours: the default action, when the faulting access runs again.
  ::signal(SIGBUS, SIG_DFL);
  errno = saved;
}

void watchRegion(char* begin, std::size_t length, int fd) {
  pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  regionLength = length;
  regionFd = fd;
  regionBegin = begin;
  pageLost = 0;
  pageUnreadable = 0;
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, nullptr);
}

void unwatchRegion() {
  regionBegin = nullptr;
  regionLength = 0;
  ::signal(SIGBUS, SIG_DFL);
}

}  // namespace

InputFile::InputFile(const std::string& path) : path_(path) {
  // Opened once, and asked once what it is, so that what is mapped or read is the file
  // that was asked about.
  fd_ = openForReading(path);
  struct stat st;
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    const auto length = static_cast<std::size_t>(st.st_size);
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (map != MAP_FAILED) {
      // Read front to back, once for the check of the text and then by the patterns.
      ::madvise(map, length, MADV_SEQUENTIAL);
      map_ = map;
      mapLength_ = length;
      bytes_ = std::string_view(static_cast<const char*>(map), length);
      watchRegion(static_cast<char*>(map), length, fd_);
      return;
    }
  }
  owned_ = readWholeFile(fd_, path, inputReadLimit());
  bytes_ = owned_;
}

InputFile::~InputFile() {
  if (map_ != nullptr) {
    unwatchRegion();
    ::munmap(map_, mapLength_);
  }
  if (fd_ >= 0) ::close(fd_);
}

bool InputFile::shrankBelow(std::size_t end) const {
  if (map_ == nullptr) return false;
  if (pageLost) return true;
  struct stat st;
  if (::fstat(fd_, &st) != 0) return true;
  return static_cast<std::size_t>(st.st_size) < end;
}

std::string InputFile::readFailure() const {
  if (pageUnreadable) return fileFailure("read", path_, EIO);
  return "read " + quotedName(path_) + ": the file shrank while it was read";
}

}  // namespace tinct
