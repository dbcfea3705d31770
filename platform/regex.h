// Pattern matching: RE2 underneath, none of its types above.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reach.h"
#include "subject.h"
#include "tunables.h"

namespace re2 {
class RE2;
}

namespace tinct {

/// A compiled pattern; empty until `compilePattern` fills it.
class Pattern {
 public:
  Pattern();
  ~Pattern();
  Pattern(Pattern&&) noexcept;
  Pattern& operator=(Pattern&&) noexcept;

  explicit operator bool() const { return re_ != nullptr; }
  /// The pattern as written in the rule file.
  const std::string& source() const;
  /// How large the compiled program is, in the engine's instructions: what compiling it
  /// cost, in time about a microsecond each here, and about what its searches will.
  std::size_t programSize() const;
  /// How far its matches can reach, as read off the pattern when it was compiled.
  const Reach& reach() const { return reach_; }

 private:
  friend std::string compilePattern(std::string_view, Pattern&, std::size_t);
  friend class Matcher;
  friend class StretchSet;
  friend std::vector<bool> haveMatches(const std::vector<const Pattern*>&, const Subject&);
  std::unique_ptr<re2::RE2> re_;
  Reach reach_;
};

/// The engine's own bound on what one pattern takes: its program and its caches.
std::size_t defaultPatternMemory();

/// Compiles `source`: UTF-8, leftmost-first, nothing logged. Returns an empty string, or
/// the failure text quoting the pattern and the engine's reason. `memory` bounds what the
/// pattern takes (its program and the caches its searches build, which a smaller bound
/// makes fall back to a slower search sooner); a program that does not fit is given twice
/// as much, up to the default, so that exactly the patterns the engine accepts with its
/// defaults compile, and the others fail as they do there.
std::string compilePattern(std::string_view source, Pattern& out,
                           std::size_t memory = defaultPatternMemory());

/// For each pattern, whether it has any match at all in the subject's text, found in one
/// pass for all of them where they fit in one set within `kMatchSetMemory`, else in a pass
/// for each half, and so on. Every answer is true where the engine cannot tell within its
/// memory even for that pattern alone, so a false one is certain.
std::vector<bool> haveMatches(const std::vector<const Pattern*>& patterns, const Subject& subject);

class Matcher;

/// Rare rules searched a stretch at a time, asked together in one scan of each stretch
/// whether each has a match there at all, so that a rule's own searches are spared the
/// stretches without one. Only a speed-up: a stretch the set cannot scan within its memory
/// tells nothing, and the rules search it themselves.
class StretchSet {
 public:
  /// `matchers` must be of patterns searched a stretch at a time, and outlive the set.
  StretchSet(const std::vector<Matcher*>& matchers, const std::vector<const Pattern*>& patterns,
             const Subject& subject, std::size_t stretch = kSearchStretch);
  ~StretchSet();
  StretchSet(const StretchSet&) = delete;
  StretchSet& operator=(const StretchSet&) = delete;

  /// Scans stretch after stretch until they reach the input offset `before`.
  void cover(std::size_t before);

 private:
  struct Engine;  // the engine's set, kept out of sight
  std::vector<Matcher*> matchers_;
  std::vector<bool> out_;  // matchers left to search the rest on their own
  std::unique_ptr<Engine> set_;
  const Subject& subject_;
  std::size_t stretch_;
  std::size_t from_ = 0;  // text offset where the next stretch starts
};

/// Finds the successive matches of a pattern: leftmost-first; after a non-empty match the
/// search goes on at its end, after an empty one a character further; an empty match right
/// where the previous one ended does not count. Every search sees the whole text, so
/// anchors and word boundaries see the real context.
///
/// A pattern whose matches cannot reach far (see `Reach`) is searched a stretch at a time:
/// up to a line end or a bounded length past where the caller needs to know, and a match
/// is taken only where it starts far enough before the stretch's end that no way through
/// the pattern from there can leave it; the matches are exactly those of searching the
/// whole rest of the text each time (docs/matching.md).
class Matcher {
 public:
  /// No bound on where the caller needs the next match.
  static constexpr std::size_t kAnywhere = static_cast<std::size_t>(-1);

  /// `stretch`: how far past where the caller needs to know a search reads at least, for
  /// a pattern searched a stretch at a time (the tests make it small). `byLeads`: whether
  /// a search may first skip to where a match can start (see `firstLead` below); the plain
  /// search, without, is what the tests hold every other to.
  Matcher(const Pattern& pattern, const Subject& subject, std::size_t stretch = kSearchStretch,
          bool byLeads = true);

  /// The next match as input offsets [start, end); false when there is none, or, given
  /// `before`, when none starts before that input offset (`finished()` tells which; the
  /// next call goes on from where this one stopped). A match starting at or after `before`
  /// may still be returned.
  bool next(std::size_t& start, std::size_t& end, std::size_t before = kAnywhere);

  /// Whether the matches are all found.
  bool finished() const { return done_; }

  /// For a pattern searched a stretch at a time: the stretch that a need to know about
  /// matches starting up to the text offset `want` calls for. Every way through the
  /// pattern from a start at or before `last` ends before `stop`, so a search of the text
  /// up to `stop` finds each such start's match as the whole search does. False when the
  /// stretch would reach the text's end.
  bool stretchFrom(std::size_t want, std::size_t& last, std::size_t& stop);

  /// Told that no match starts in the text offsets [from, last]: the next search, when it
  /// would start there, starts after them.
  void skip(std::size_t from, std::size_t last);

  /// Whether a match lies wholly within the `limit` bytes of the text from where the next
  /// search starts: a look at a stretch, which never reads on to the end of the file.
  bool matchesWithin(std::size_t limit) const;

  /// Where the next search starts, as a text offset.
  std::size_t position() const { return pos_; }

  /// Whether a search skips ahead by itself to the few places a match can start: a
  /// pattern with no empty match whose first byte is one of at most three ASCII values, or
  /// whose places are found from the ends of runs (`findsByRuns`), so that its search
  /// reads the text far faster than a scan of it by the engine would.
  bool skipsAhead() const { return skipsAhead_; }

  /// Whether the places a match can start are found from the ends of its runs: the
  /// pattern is a lead, a run and an end (`Reach::leadRun`), and the ends are the rarer in
  /// the text's first stretch.
  bool findsByRuns() const { return runs_; }

  /// Whether `passCovered` is worth asking: some boundary within the text may split the
  /// pattern's matches, and the text is the input itself, so that the caller's offsets, in
  /// the input, are the text's.
  bool canPass() const { return canPass_; }

  /// Told that rules listed before paint every byte from where the next search starts up
  /// to the text offset `to`: moves the next search on to the last boundary up to `to` that
  /// no match can run across (`Reach::splits`), where there is one. Every match that
  /// starts before it ends by it, among bytes it could not colour, and the search from
  /// there finds the very matches that follow them (docs/matching.md).
  void passCovered(std::size_t to);

 private:
  // The next match's text offsets from pos_ on, exactly as a search of the whole rest of
  // the text finds it; false when there is none, or none that starts before the input
  // offset `before` (done_ tells which).
  bool search(std::size_t before, std::size_t& s, std::size_t& e);

  // The first place from `from` to `last` where a match may start, told by its first byte
  // (and the word boundary it may need there), or kAnywhere: a scan far cheaper than the
  // engine's, which then starts there instead.
  std::size_t firstLead(std::size_t from, std::size_t last) const;
  // The same for a pattern whose matches are a lead, a run and an end (`Reach::leadRun`),
  // found from the ends.
  std::size_t firstRun(std::size_t from, std::size_t last) const;
  // Whether a match may start at the text offset p, told by leadKind_ and the boundary.
  bool leadsAt(const unsigned char* t, std::size_t p) const;
  // Moves pos_ on to the first place up to `last` where a match can start and tries there,
  // and at a few places after it, a search anchored at the place (reading no further than
  // `stop`): a match found so is the leftmost, with no search back for its start. None
  // when no match can start up to `last`; Search when the search of the text is to go on
  // from pos_.
  enum class Lead { Found, None, Search };
  Lead toLead(std::size_t last, std::size_t stop, std::size_t& s, std::size_t& e);

  const re2::RE2& re_;
  const Reach reach_;  // a copy: the pattern may move, its compiled program does not
  const Subject& subject_;
  std::size_t stretch_;
  std::size_t last_ = kAnywhere, stop_ = 0;  // the stretch last searched, if any
  std::size_t openFrom_ = kAnywhere;         // from here on, every stretch reaches the text's end
  std::size_t pos_ = 0;
  std::size_t prevEnd_ = static_cast<std::size_t>(-1);  // in input offsets
  // No boundary in (unsplitFrom_, unsplitTo_] splits a match: looked at once, not again.
  std::size_t unsplitFrom_ = 0, unsplitTo_ = 0;
  bool done_ = false;
  // Per byte value: 0 starts no match, 1 may start one anywhere, 2 only at a word
  // boundary; used only where `leads_` says the pattern's leads are known and all ASCII.
  std::array<std::uint8_t, 256> leadKind_{};
  std::uint8_t leadLow_[16] = {};
  bool canPass_ = false;
  bool skipsAhead_ = false;
  std::uint32_t leadHits_ = 0, leadMisses_ = 0, leadSkipped_ = 0;
  std::size_t leadGap_ = 0;  // how far the places that failed carried the search, in all
  bool leads_ = false;
  // Whether firstLead finds the places from the ends of runs, leadLow_ then marking the
  // ends and leadKind_ the leads.
  bool runs_ = false;
};

}  // namespace tinct
