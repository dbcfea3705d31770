#include "platform/abort.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/output.h"
#include "tunables.h"
#include "utf8.h"

namespace tinct {
namespace {

PanicHandler handler = nullptr;
// A failure while the report is under way (the heap running out as standard output is
// flushed) must not start a second report: the first one is written instead.
bool panicking = false;
std::string_view firstText;
bool firstKeepsLines = false;
bool nextKeepsLines = false;
// The heap is exhausted: the report is then made without it.
bool heapExhausted = false;

constexpr int kTraceDepth = 64;

// The report, gathered on the stack and written to standard error piece by piece, so that
// writing it needs no heap.
class Report {
 public:
  Report() = default;
  /// Gathers into `into` instead of standard error.
  explicit Report(std::string& into) : into_(&into) {}
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  ~Report() { flush(); }

  void raw(std::string_view text) {
    for (char c : text) put(c);
  }

  // Control characters (C0, DEL and C1), and bytes that are not part of valid UTF-8, shown
  // as escapes, so that the report stays on its lines and nothing in it acts on a terminal.
  // A backslash is shown as it is: the texts quote patterns, and names quoted the shell's
  // way, exactly as written, and every text without such a character stays byte for byte
  // what it was. A "\n" in a report is therefore a newline or those two characters.
  void escaped(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
      std::size_t n = shownAsIs(text, i);
      if (n > 0) {
        raw(text.substr(i, n));
        i += n;
        continue;
      }
      if (text[i] == '\n' && keepLines_) {
        put('\n');
        ++i;
        continue;
      }
      // A control of several bytes in UTF-8 has all of them escaped.
      std::size_t width = std::max<std::size_t>(sequenceAt(text, i), 1);
      for (std::size_t k = 0; k < width; ++k) escapeByte(static_cast<unsigned char>(text[i + k]));
      i += width;
    }
  }

  // Line breaks of the text are kept as they are: they are the report's own.
  void keepLines() { keepLines_ = true; }

  void hex(std::uintptr_t value) {
    char digits[2 * sizeof value];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[value & 0xF];
      value >>= 4;
    } while (value != 0);
    raw("0x");
    while (n > 0) put(digits[--n]);
  }

  void flush() {
    if (into_ != nullptr) {
      into_->append(buf_, used_);
      used_ = 0;
      return;
    }
    for (std::size_t at = 0; at < used_;) {
      ssize_t n = ::write(2, buf_ + at, used_ - at);
      if (n <= 0) break;  // nowhere left to report to
      at += static_cast<std::size_t>(n);
    }
    used_ = 0;
  }

 private:
  void put(char c) {
    if (used_ == sizeof buf_) flush();
    buf_[used_++] = c;
  }

  void escapeByte(unsigned char c) {
    if (c == '\n') return raw("\\n");
    if (c == '\t') return raw("\\t");
    raw("\\x");
    put("0123456789abcdef"[c >> 4]);
    put("0123456789abcdef"[c & 0xF]);
  }

  // Length of the valid UTF-8 sequence at i, 0 when the byte there starts none.
  static std::size_t sequenceAt(std::string_view s, std::size_t i) {
    return utf8::sequenceLength(reinterpret_cast<const unsigned char*>(s.data()) + i, s.size() - i);
  }

  // Bytes at i that are written unchanged: one printable character. 0 for a control
  // character (C0, DEL, C1), a bidirectional embedding, override or isolate (which would
  // reorder what follows on the terminal's line), or a byte that is not part of valid UTF-8.
  static std::size_t shownAsIs(std::string_view s, std::size_t i) {
    auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x20 || lead == 0x7F) return 0;
    std::size_t n = sequenceAt(s, i);
    if (n == 2 && lead == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return 0;
    if (n == 3 && lead == 0xE2) {
      const auto b1 = static_cast<unsigned char>(s[i + 1]),
                 b2 = static_cast<unsigned char>(s[i + 2]);
      if (b1 == 0x80 && b2 >= 0xAA && b2 <= 0xAE) return 0;  // U+202A to U+202E
      if (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9) return 0;  // U+2066 to U+2069
    }
    return n;
  }

  char buf_[1024];
  std::size_t used_ = 0;
  bool keepLines_ = false;
  std::string* into_ = nullptr;
};

// One line per frame, "file(function+0xoffset) [0xaddress]", the function's name demangled
// unless the heap is exhausted.
void writeTrace(Report& report) {
  void* frames[kTraceDepth];
  int depth = backtrace(frames, kTraceDepth);
  for (int i = 0; i < depth; ++i) {
    auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    Dl_info info{};
    if (::dladdr(frames[i], &info) != 0 && info.dli_fname != nullptr) {
      report.escaped(info.dli_fname);
      report.raw("(");
      std::uintptr_t base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
      if (info.dli_sname != nullptr) {
        base = reinterpret_cast<std::uintptr_t>(info.dli_saddr);
        char* demangled = nullptr;
        int status = -1;
        if (!heapExhausted)
          demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        report.escaped(status == 0 && demangled != nullptr ? demangled : info.dli_sname);
        std::free(demangled);  // the demangler's buffer comes from malloc
      }
      report.raw("+");
      report.hex(address - base);
      report.raw(") ");
    }
    report.raw("[");
    report.hex(address);
    report.raw("]\n");
  }
}

[[noreturn]] void onNewFailure() {
  outOfMemory();
}

// Before main: allocation failures end the run through the report, and the unwinder that
// the trace needs is loaded now, while the heap still has room for it.
[[maybe_unused]] const bool prepared = [] {
  std::set_new_handler(onNewFailure);
  void* frame = nullptr;
  backtrace(&frame, 1);
  return true;
}();

}  // namespace

void setPanicHandler(PanicHandler h) {
  handler = h;
}

void panic(std::string_view text) {
  if (handler != nullptr) handler(text);
  if (!panicking) {
    panicking = true;
    firstText = text;
    firstKeepsLines = nextKeepsLines;
    standardOutput().flushBeforeExit();
  }
  {
    Report report;
    if (firstKeepsLines) report.keepLines();
    report.raw("panic: ");
    report.escaped(firstText);
    report.raw("\n\ncall trace:\n");
    writeTrace(report);
  }
  _exit(2);
}

void panicLines(std::string_view text) {
  nextKeepsLines = true;
  panic(text);
}

std::string shownInReport(std::string_view text) {
  std::string shown;
  Report report(shown);
  report.escaped(text);
  return shown;
}

std::string shortenedForReport(std::string_view piece, std::string_view close) {
  std::string shown;
  if (piece.size() <= kQuotedPatternBytes) {
    shown.append(piece);
    shown.append(close);
    return shown;
  }
  std::size_t cut = kQuotedPatternBytes;
  while (cut > 0 && utf8::isContinuation(static_cast<unsigned char>(piece[cut]))) --cut;
  shown.append(piece.substr(0, cut));
  shown += "...";
  shown.append(close);
  shown += " (";
  shown += std::to_string(piece.size());
  shown += " bytes)";
  return shown;
}

void outOfMemory() {
  heapExhausted = true;
  panic("out of memory");
}

}  // namespace tinct
