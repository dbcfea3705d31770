// Standard output, gathered into one buffer of our own and written in large pieces.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tinct {

/// A buffered writer over a file descriptor. A failed write aborts the run: output that
/// never reached its reader is not a success.
class Output {
 public:
  /// `name` is how failures name the descriptor, e.g. "/dev/stdout".
  Output(int fd, std::string name, std::size_t capacity);

  void write(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(end_ - pos_)) return writeSlow(bytes);
    pos_ = std::copy(bytes.begin(), bytes.end(), pos_);
  }

  /// At least `n` writable bytes at the returned cursor (`n` at most the capacity), flushing
  /// first when fewer are left; `space()` then tells how many there are. Hand the advanced
  /// cursor back through `commit`.
  char* room(std::size_t n) {
    if (n > static_cast<std::size_t>(end_ - pos_)) flush();
    return pos_;
  }
  void commit(char* cursor) { pos_ = cursor; }
  /// Writable bytes left before the buffer must be flushed.
  std::size_t space() const { return static_cast<std::size_t>(end_ - pos_); }
  std::size_t capacity() const { return static_cast<std::size_t>(end_ - buf_.get()); }

  /// Writes out everything gathered so far; aborts the run when the descriptor refuses it.
  void flush();

  /// On the way out of a failed run: writes what is gathered without aborting again.
  void flushBeforeExit();

  /// At the normal end of a run: flushes, then closes the descriptor and aborts with a
  /// "close" failure when that fails, as some file systems report a failed write only
  /// then. A descriptor that was not open (EBADF) passes when nothing was ever written to
  /// it, as nothing was lost: a run with no output may be given a closed standard output.
  void close();

  /// Drops what is gathered and not yet written: for output made from bytes that turned
  /// out not to be the input's.
  void discard() { pos_ = buf_.get(); }

  int fd() const { return fd_; }

 private:
  void writeSlow(std::string_view bytes);
  [[noreturn]] void fail(int err);

  int fd_;
  std::string name_;
  std::unique_ptr<char[]> buf_;
  char* pos_;
  char* end_;
  bool failed_ = false;
  bool wrote_ = false;  // bytes were handed to the descriptor
};

/// The process's standard output, created on first use.
Output& standardOutput();

}  // namespace tinct
