// How far a pattern's matches can reach, read off the pattern itself: what lets the pass
// search a rule window by window instead of over the whole rest of the text.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tinct {

/// The engine's word characters, the ones its \w takes unfolded and its \b tells apart.
inline bool isWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

/// What every match of a pattern is known to keep to. Each answer is conservative: where
/// the reading is in doubt (syntax it does not know, a class it cannot judge), it says
/// what any pattern could do, so that the rule is searched over the whole text.
struct Reach {
  static constexpr std::size_t kUnbounded = SIZE_MAX;
  /// Every match starts at the text's first byte (each way through the pattern passes `\A`,
  /// or `^` without `(?m)`).
  bool startOnly = false;
  /// The most newline bytes one match may hold, or kUnbounded.
  std::size_t newlines = kUnbounded;
  /// The most bytes one match may hold, or kUnbounded.
  std::size_t longest = kUnbounded;
  /// Every byte value a match may hold; the others end any match before them.
  std::bitset<256> bytes = std::bitset<256>().set();
  /// Every byte value a match may hold right before a newline byte it also holds.
  std::bitset<256> beforeNewline = std::bitset<256>().set();

  /// For a pattern with no empty match: the byte values a match may start with anywhere,
  /// and those it may start with only where a word boundary lies before them. Every other
  /// byte starts none.
  bool nonEmpty = false;
  std::bitset<256> leadFree = std::bitset<256>().set();
  std::bitset<256> leadAtBoundary;

  /// Whether, besides, every match starts with a byte of `runLead`, then holds only bytes
  /// of `run` (none, or any number), then a byte of `runEnd`: the first and last sets
  /// ASCII, and neither sharing a byte with `run`. A match then starts only right before
  /// such a run that a byte of `runEnd` follows, and each byte of `runEnd` in the text is
  /// preceded by at most one such start (a line's first byte after its indentation).
  bool leadRun = false;
  std::bitset<256> runLead, run, runEnd;

  /// Whether no match can hold both the bytes `before` and `after` side by side: then no
  /// match runs across the boundary between them, and a search that starts there finds
  /// what one from anywhere before it finds once it reaches it (docs/matching.md).
  bool splits(unsigned char before, unsigned char after) const {
    return !bytes[before] || !bytes[after] || (after == '\n' && !beforeNewline[before]);
  }

  /// Whether a search for the next match need not read beyond a line end or a bounded
  /// length past where the caller needs it.
  bool nearby() const { return startOnly || newlines != kUnbounded || longest != kUnbounded; }
};

/// The reach of an RE2 pattern read as tinct compiles it (UTF-8, Perl classes). Every way
/// through the pattern counts, whether or not its assertions can hold and its classes
/// match anything, so that a search cut short past `longest` bytes, or at a line end, can
/// lose no match that starts far enough before the cut.
Reach reachOf(std::string_view pattern);

}  // namespace tinct
