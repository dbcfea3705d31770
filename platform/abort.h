// The one failure path: every fault in tinct ends the run here.
#pragma once

#include <string>
#include <string_view>

namespace tinct {

/// Writes "panic: " and `text` to standard error, then a trace of the calls that led here,
/// and ends the process with status 2. Output already buffered for standard output is
/// written first, so a reader sees everything that came before the failure. The text is
/// written on one line and harmless to a terminal: control characters and bytes that are
/// not UTF-8 appear as `\n`, `\t` or `\xHH`, and a backslash that would read as the start
/// of such an escape is doubled. Writing the report needs no heap.
[[noreturn]] void panic(std::string_view text);

/// `panic` for a text of several lines whose line breaks are the report's own: they are
/// kept, and everything else is shown as `panic` shows it. Whatever came from outside
/// must already be in the form `shownInReport` gives it, so that it cannot add a line.
[[noreturn]] void panicLines(std::string_view text);

/// `text` as a report shows it: what `panic` would escape, escaped.
std::string shownInReport(std::string_view text);

/// A pattern, a colour name or any other piece of a rule file as a report quotes it: whole
/// when it is at most `kQuotedPatternBytes` long, followed by `close`; else its beginning,
/// cut between characters, then "...", `close` and its length ("(1048576 bytes)"), so that
/// a piece of megabytes does not fill the terminal with one line.
std::string shortenedForReport(std::string_view piece, std::string_view close = "");

/// Ends the run as a failed allocation does, from operator new or from a library that
/// reports it: "out of memory", the trace then written with its names as they are, since
/// demangling them would need the heap.
[[noreturn]] void outOfMemory();

/// Sets what `panic` does instead of ending the process; the fuzzing harnesses use it to
/// turn a failure into an exception they can catch. The handler must not return.
using PanicHandler = void (*)(std::string_view text);
void setPanicHandler(PanicHandler handler);

}  // namespace tinct
