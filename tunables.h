// The sizes that trade speed or memory, in one place. Limits owed to a library or a format
// (YAML nesting and aliases, the engine's least memory, the trace depth, the offset map's
// blocks) stay beside the code they bound.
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

/// The most a rule file may hold: 300 times the largest bundled one (cpp.conf, 13 KB), four
/// times a generated file of 10,000 rules, room for the most rules a file may have
/// (kRuleMemoryBudget / kRuleMemoryFloor) at 128 bytes each. It bounds what a failing rule
/// file costs, since its report may wait for the whole text to be read: here, any rule file
/// up to this size that the reader refuses ends with its report within 2 s and 100 MiB.
inline constexpr std::size_t kRuleFileReadLimit = 4 * 1024 * 1024;

/// An input that cannot be mapped (a pipe, a device) is read whole into memory, up to this
/// fraction of the machine's physical memory: a quarter, so that what the coloured branch
/// builds from the text still fits beside it.
inline constexpr std::size_t kInputMemoryDivisor = 4;

/// The bound on such an input when the machine does not tell its memory.
inline constexpr std::size_t kInputReadLimitFallback = std::size_t{1} << 30;

/// What the compiled patterns of one rule file may take together: their programs and the
/// caches their searches build, all kept to the end of the run. Each rule gets an equal
/// share, at most the engine's default of 8 MiB, so that a file of up to 64 rules keeps the
/// default; a rule whose program alone needs more than its share is given more. A rule whose
/// automaton outgrows its share falls back to a slower search. Measured with
/// bench/rules_memory.sh: 2,000 rules with huge automata peak at about 200 MiB instead of
/// 2.5 GiB, and 2,000 ordinary C rules keep their speed, which they lose with 256 MiB (1.8
/// times slower) and in part with 384 MiB (1.2 times), the share of a keyword list falling
/// below the 200 KiB or so its automaton needs.
inline constexpr std::size_t kRuleMemoryBudget = 512 * 1024 * 1024;

/// No rule's share is smaller, so a rule file of more than kRuleMemoryBudget /
/// kRuleMemoryFloor rules (32,768) is refused before any pattern is compiled: the budget
/// cannot hold them. Up to 8,192 rules each share is 64 KiB or more, in which literals,
/// comments, strings and numbers match at full speed; in less, the engine's cache holds
/// fewer states and a search that outgrows them falls back to a slower one.
inline constexpr std::size_t kRuleMemoryFloor = 16 * 1024;

/// What the compiled programs of one rule file may add up to, in the engine's instructions.
/// Compiling takes about a microsecond an instruction here, and a pattern of a few bytes can
/// ask for half a million (`\pL{400}`: 477,204, 0.4 s), so a file of thousands of such
/// patterns would take hours to load, or to be refused for a fault at its end. The largest
/// bundled rule set compiles to 6,123; 10,000 of the C rules to about 2.6 million. Within
/// this, compiling the patterns of any rule file takes at most about 4 s here.
inline constexpr std::size_t kRuleProgramsMost = 4'000'000;

/// How far the coloured pass first looks for the match of each rule that is searched over
/// the whole text: one with no match in that stretch may have none in the file, and one
/// pass for all such rules is cheaper than one for each, before the first window can be
/// printed.
inline constexpr std::size_t kMatchProbe = 64 * 1024;
/// The engine's memory for that one pass. A set that needs more is split in two, each half
/// asked in a pass of its own, down to single rules, which are then searched as they are.
inline constexpr std::size_t kMatchSetMemory = 32 * 1024 * 1024;

/// How far past what the window needs a rule whose matches cannot reach far (a line, a
/// bounded length) is searched at a time: far enough that a rare rule pays for few
/// searches, near enough that the first window does not wait for it.
inline constexpr std::size_t kSearchStretch = 64 * 1024;

/// The most of a pattern a report quotes; a longer one is shown by its beginning and its
/// length.
inline constexpr std::size_t kQuotedPatternBytes = 256;

}  // namespace tinct
