// Capturing what an Output writes, through a real descriptor.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/output.h"

namespace tinct::test {

/// Runs `body` against an Output over a memory file and returns the bytes that reached it.
inline std::string capture(const std::function<void(Output&)>& body, std::size_t capacity = 4096) {
  int fd = ::memfd_create("tinct-capture", MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  {
    Output out(fd, "capture", capacity);
    body(out);
    out.flush();
  }
  std::string bytes;
  char buf[65536];
  ssize_t n;
  for (off_t at = 0; (n = ::pread(fd, buf, sizeof buf, at)) > 0; at += n)
    bytes.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

}  // namespace tinct::test
