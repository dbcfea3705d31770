// Pattern matching: RE2 underneath, none of its types above.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "subject.h"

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

 private:
  friend std::string compilePattern(std::string_view, Pattern&, std::size_t);
  friend class Matcher;
  friend std::vector<bool> haveMatches(const std::vector<const Pattern*>&, const Subject&);
  std::unique_ptr<re2::RE2> re_;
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
/// pass for all of them. Every answer is true where the engine cannot tell within its
/// memory, so a false one is certain.
std::vector<bool> haveMatches(const std::vector<const Pattern*>& patterns, const Subject& subject);

/// Finds the successive matches of a pattern: leftmost-first; after a non-empty match the
/// search goes on at its end, after an empty one a character further; an empty match right
/// where the previous one ended does not count. Every search sees the whole text, so
/// anchors and word boundaries see the real context.
class Matcher {
 public:
  Matcher(const Pattern& pattern, const Subject& subject);

  /// The next match as input offsets [start, end); false when there is none.
  bool next(std::size_t& start, std::size_t& end);

  /// Whether a match lies wholly within the `limit` bytes of the text from where the next
  /// search starts: a look at a stretch, which never reads on to the end of the file.
  bool matchesWithin(std::size_t limit) const;

 private:
  const re2::RE2& re_;
  const Subject& subject_;
  std::size_t pos_ = 0;
  std::size_t prevEnd_ = static_cast<std::size_t>(-1);  // in input offsets
  bool done_ = false;
};

}  // namespace tinct
