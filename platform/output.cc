/*
 * Gathers small writes in one buffer and hands them to the descriptor when a piece does not fit,
 * on a flush or on close. A failed write or close sets failed_ before it panics, so a flush on the
 * way out returns at once.
 */
#include "platform/output.h"

#include <unistd.h>

#include <cerrno>

#include "platform/abort.h"
#include "platform/fs.h"
#include "platform/signals.h"
#include "tunables.h"

namespace tinct {

Output::Output(int fd, std::string name, std::size_t capacity)
    : fd_(fd),
      name_(std::move(name)),
      buf_(new char[capacity]),
      pos_(buf_.get()),
      end_(buf_.get() + capacity) {}

void Output::flush() {
  if (failed_) return;
  std::size_t n = static_cast<std::size_t>(pos_ - buf_.get());
  pos_ = buf_.get();
  wrote_ = wrote_ || n > 0;
  if (int err = writeFrames(fd_, std::string_view(buf_.get(), n))) fail(err);
}

void Output::flushBeforeExit() {
  if (failed_) return;
  // Set before the write, so a second call does nothing; the write's error is dropped, as the run
  // is already ending.
  failed_ = true;
  writeFrames(fd_, std::string_view(buf_.get(), static_cast<std::size_t>(pos_ - buf_.get())));
  pos_ = buf_.get();
}

void Output::writeSlow(std::string_view bytes) {
  // Earlier bytes go first, to keep the order. With capacity 8 and 5 bytes gathered, a piece of 4
  // is then buffered, one of 8 written directly.
  flush();
  if (bytes.size() >= capacity()) {
    wrote_ = true;
    if (int err = writeFrames(fd_, bytes)) fail(err);
    return;
  }
  pos_ = std::copy(bytes.begin(), bytes.end(), pos_);
}

void Output::close() {
  flush();
  // Bytes the kernel copied past this buffer (copyFile) prove the descriptor open, so an
  // EBADF here can only mean that nothing was written.
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) == 0) return;
  int err = errno;
  if (err == EBADF && !wrote_) return;
  failed_ = true;
  panic(fileFailure("close", name_, err));
}

void Output::fail(int err) {
  failed_ = true;
  panic(fileFailure("write", name_, err));
}

Output& standardOutput() {
  static Output out(1, "/dev/stdout", kOutputBufferSize);
  return out;
}

}  // namespace tinct
