#include "platform/abort.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/output.h"

namespace tinct {
namespace {

PanicHandler handler = nullptr;

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;  // nowhere left to report to
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void setPanicHandler(PanicHandler h) {
  handler = h;
}

void panic(std::string_view text) {
  if (handler != nullptr) handler(text);
  standardOutput().flushBeforeExit();
  std::string report = "panic: ";
  report.append(text);
  report.append("\n\ncall trace:\n");
  writeAll(2, report);
  void* frames[64];
  int depth = backtrace(frames, 64);
  backtrace_symbols_fd(frames, depth, 2);
  _exit(2);
}

}  // namespace tinct
