// Every size a maintainer might want to change, in one place.
#pragma once

#include <cstddef>

namespace tinct {

/// Standard output is gathered here before each write call: large enough that a
/// pseudo-terminal or pipe sees few calls, small enough to stay in cache.
inline constexpr std::size_t kOutputBufferSize = 128 * 1024;

/// Read size when a file is streamed rather than held whole.
inline constexpr std::size_t kReadChunkSize = 64 * 1024;

/// Input bytes painted and printed at a time in the coloured branch. Each window's output
/// (about eleven bytes per input byte) is written at once: small enough that the terminal
/// still has some of it queued when the next window is ready, so that it never waits for
/// the matching. Measured into a pseudo-terminal (make bench), 1 KiB keeps the wall time at
/// cat's; from 4 KiB up the matching time starts to add to it.
inline constexpr std::size_t kPaintWindow = 1024;

/// The most one kernel-side copy call is asked to move at once.
inline constexpr std::size_t kKernelCopyChunk = 1024 * 1024 * 1024;

/// The most a rule file may hold. Far above any real one (the largest bundled one holds about
/// 2 KB, and a million rules about 17 MB), it only stops a rule file that never ends, such as
/// a link to /dev/zero, from being read without end.
inline constexpr std::size_t kRuleFileReadLimit = 64 * 1024 * 1024;

/// An input that cannot be mapped (a pipe, a device) is read whole into memory, up to this
/// fraction of the machine's physical memory: a quarter, so that what the coloured branch
/// builds from the text still fits beside it.
inline constexpr std::size_t kInputMemoryDivisor = 4;

/// The bound on such an input when the machine does not tell its memory.
inline constexpr std::size_t kInputReadLimitFallback = std::size_t{1} << 30;

}  // namespace tinct
