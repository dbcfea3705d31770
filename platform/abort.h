// The one failure path: every fault in tinct ends the run here.
#pragma once

#include <string_view>

namespace tinct {

/// Writes "panic: " and `text` to standard error, then a trace of the calls that led here,
/// and ends the process with status 2. Output already buffered for standard output is
/// written first, so a reader sees everything that came before the failure.
[[noreturn]] void panic(std::string_view text);

/// Sets what `panic` does instead of ending the process; the fuzzing harnesses use it to
/// turn a failure into an exception they can catch. The handler must not return.
using PanicHandler = void (*)(std::string_view text);
void setPanicHandler(PanicHandler handler);

}  // namespace tinct
