// Rules searched a stretch at a time against the search of the whole rest of the text: what
// the pattern reader proves of a pattern, and random patterns, rule files and texts through
// the matcher and the painter, each compared with the whole-text search.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "colorunit.h"
#include "fuzz/checks.h"
#include "main.h"
#include "platform/reach.h"
#include "platform/regex.h"
#include "subject.h"
#include "tests/paint.h"

namespace tinct {
namespace {

constexpr std::size_t kAny = Reach::kUnbounded;

TEST(ReachTest, WhatThePatternProves) {
  struct Case {
    const char* pattern;
    bool startOnly;
    std::size_t newlines, longest;
  };
  const std::vector<Case> cases = {
      {"abc", false, 0, 3},
      {"\\bif\\b", false, 0, 2},
      {"a|bcd|", false, 0, 3},
      {"x{2,5}", false, 0, 5},
      {"x{3}y?", false, 0, 4},
      {"x{2,}", false, 0, kAny},
      {"\"[^\"\\\\\\n]*\"", false, 0, kAny},
      // A class or a dot is any character, up to four bytes; a folded letter too.
      {"[ab]", false, 0, 1},
      {"[^ab]", false, 1, 4},
      {".", false, 0, 4},
      {"(?i)k", false, 0, 4},
      {"\\x{10FFFF}", false, 0, 4},
      // Newlines, however they are written, and the flags that let one in.
      {"(?s).", false, 1, 4},
      {"(?s:.)x.", false, 1, 9},
      {"(?s)(?-s:.)", false, 0, 4},
      {"\\n[^\\n]*", false, 1, kAny},
      {"(?:\\n\\w*){0,3}", false, 3, kAny},
      {"\\s", false, 1, 1},
      {"\\S\\d\\w", false, 0, 6},
      {"\\D", false, 1, 4},
      {"\\x0a|\\x{A}|\\012|\\C", false, 1, 1},
      {"[\\x00-\\x7F]", false, 1, 1},
      {"[[:space:]]", false, 1, 1},
      {"[^[:space:]]", false, 0, 4},
      {"[^\\s]", false, 0, 4},
      {"[^\\S]", false, 1, 4},
      {"\\pL", false, 0, 4},
      {"\\p{Cc}|\\PL", false, 1, 4},
      {"\\Qa.\\nb\\E", false, 0, 5},
      // Every way through must pass the text's start for a match to be held to it.
      {"\\Aab", true, 0, 2},
      {"^ab", true, 0, 2},
      {"(?m)^ab", false, 0, 2},
      {"\\Aa|\\Ab", true, 0, 1},
      {"\\Aa|b", false, 0, 1},
      {"(?:\\A)?a", false, 0, 1},
      {"(?:\\Aa)+", true, 0, kAny},
      {"(?P<n>\\A[^*]*\\*)", true, kAny, kAny},
      // In doubt: any pattern.
      {"(?x)a", false, kAny, kAny},
      {"\\e", false, kAny, kAny},
  };
  for (const Case& c : cases) {
    const Reach r = reachOf(c.pattern);
    EXPECT_EQ(r.startOnly, c.startOnly) << c.pattern;
    EXPECT_EQ(r.newlines, c.newlines) << c.pattern;
    EXPECT_EQ(r.longest, c.longest) << c.pattern;
  }
}

// Random patterns from pieces that steer matching: bounds, newlines, anchors, boundaries,
// empty matches, characters of several bytes, byte-wise matches.
class Shapes {
 public:
  explicit Shapes(unsigned seed) : rng_(seed) {}

  std::string pattern(int depth = 0) {
    std::string p = sequence(depth);
    for (int k = pick(3); k > 0; --k) p += "|" + sequence(depth);
    return p;
  }

  std::string text() {
    static const char* const kPieces[] = {"a",        "b",    " ",    "\n", "\n",  "_",
                                          "\xC3\xA9", "\xFF", "\xC3", "ab", "\n\n"};
    std::string t;
    for (int k = pick(70); k > 0; --k) t += kPieces[pick(std::size(kPieces))];
    return t;
  }

  int pick(std::size_t n) { return static_cast<int>(rng_() % n); }

 private:
  std::string sequence(int depth) {
    static const char* const kAtoms[] = {
        "a",   "b",   "\\n",    "\xC3\xA9", ".",      "(?s:.)", "[ab]",   "[^a]",   "[^\\n]",
        "\\w", "\\s", "\\b",    "\\B",      "^",      "$",      "(?m:^)", "(?m:$)", "\\A",
        "\\z", "\\C", "[a\\n]", "\\x{E9}",  "(?i:A)", " ",      "\\S"};
    static const char* const kRepeats[] = {"",      "",      "",   "*",   "+", "?",
                                           "{0,2}", "{1,3}", "*?", "{2}", "+?"};
    std::string s;
    for (int k = 1 + pick(4); k > 0; --k) {
      if (depth < 2 && pick(4) == 0)
        s += "(?:" + pattern(depth + 1) + ")";
      else
        s += kAtoms[pick(std::size(kAtoms))];
      s += kRepeats[pick(std::size(kRepeats))];
    }
    return s;
  }

  std::mt19937 rng_;
};

TEST(StretchTest, RandomPatternsFindTheWholeSearchsMatches) {
  Shapes shapes(22);
  std::size_t nearby = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::string pattern = shapes.pattern();
    const std::string text = shapes.text();
    Pattern re;
    if (!compilePattern(pattern, re).empty()) continue;
    nearby += re.reach().nearby();
    // Stretches and steps from none to past the text.
    const auto knobs = static_cast<char>(shapes.pick(256));
    const std::string input = std::string(1, knobs) + pattern + "\n" + text;
    ASSERT_EQ(fuzz::checkStretches(input), "")
        << "pattern " << pattern << ", knobs " << int(static_cast<unsigned char>(knobs))
        << ", text " << ::testing::PrintToString(text);
  }
  // The shapes must reach the stretched search, not only the whole one.
  EXPECT_GT(nearby, 1000u);
}

using Rules = std::vector<std::pair<std::string, std::string>>;

// The colours of `text` painted in windows of `width` bytes (random ones when 0) with
// `stretch`, one digit a byte, then painted in one window over the whole text.
std::pair<std::string, std::string> windowedAndWhole(const Rules& rules, const std::string& text,
                                                     std::size_t stretch, std::size_t width,
                                                     Shapes& shapes) {
  auto onError = [](const std::string& err) { ADD_FAILURE() << err; };
  auto whole = test::rulesOf(rules, onError);
  const Units expected = test::paintWhole(whole, text);
  auto stack = test::rulesOf(rules, onError);
  const Subject subject(text);
  Painter painter(stack, subject, stretch);
  Units units;
  std::string got, want;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t w = width != 0 ? width : 1 + static_cast<std::size_t>(shapes.pick(9));
    const std::size_t to = std::min(text.size(), from + w);
    loadWindow(units, from, to, text.size());
    painter.paint(units);
    for (std::size_t i = from; i < to; ++i) {
      got += static_cast<char>('0' + units.colors[i - from].index);
      want += static_cast<char>('0' + expected.colors[i].index);
    }
    from = to;
  }
  return {got, want};
}

std::string shown(const Rules& rules, const std::string& text) {
  std::string s;
  for (const auto& [p, c] : rules) s += "  " + p + " -> " + c + "\n";
  return s + "text " + ::testing::PrintToString(text);
}

// Where a stretch begins or ends between two bytes, its search and the scan of the rare
// rules must see the bytes on both sides: a boundary or its absence, a line start or end.
TEST(StretchTest, EdgesOfAStretchSeeTheirContext) {
  const std::vector<std::pair<Rules, std::string>> cases = {
      {{{"\\Bb", "RED"}}, "abbabb"},
      {{{"b\\B", "RED"}}, "abbabb"},
      {{{"\\bb", "RED"}}, "bb b bb"},
      {{{"(?m)^b", "RED"}}, "b\nbb\nab\nb"},
      {{{"(?m)b$", "RED"}}, "bb\nb\nbab"},
      {{{"b\\z", "RED"}, {"\\Ab", "BLUE"}}, "babb"},
      {{{"\\n[^\\n]*", "GRAY"}, {"\\B\\w+", "RED"}}, "ab\ncd\n\nef"},
      {{{"x{0,3}\\B", "RED"}}, "axxxxb xx"},
  };
  Shapes shapes(7);
  for (const auto& [rules, text] : cases) {
    for (std::size_t stretch = 0; stretch < 4; ++stretch) {
      for (std::size_t width = 1; width < 4; ++width) {
        const auto [got, want] = windowedAndWhole(rules, text, stretch, width, shapes);
        EXPECT_EQ(got, want) << shown(rules, text) << ", stretch " << stretch << ", windows of "
                             << width;
      }
    }
  }
}

// A pattern listed again further down is not searched again; what it could paint, the
// earlier one paints over, so the colours are those the rule file gives, written out here.
TEST(StretchTest, PatternsListedTwiceKeepTheFirstOnesColours) {
  struct Case {
    Rules rules;
    std::string text, colours;  // one digit a byte: the colour's place in the palette
  };
  const std::vector<Case> cases = {
      {{{"a", "RED"}, {"ab", "BLUE"}, {"a", "GREEN"}, {"ab", "NONE"}}, "aab abx", "114:14:"},
      {{{"b+", "NONE"}, {"\\w+", "GRAY"}, {"b+", "RED"}}, "abba cb", "8::8:8:"},
      {{{"(?m)^x", "CYAN"}, {"x", "YELLOW"}, {"(?m)^x", "RED"}}, "xx\nx", "63:6"},
  };
  Shapes shapes(1);
  for (const Case& c : cases) {
    auto onError = [](const std::string& err) { ADD_FAILURE() << err; };
    auto stack = test::rulesOf(c.rules, onError);
    const Units units = test::paintWhole(stack, c.text);
    std::string got;
    for (color clr : units.colors) got += static_cast<char>('0' + clr.index);
    EXPECT_EQ(got, c.colours) << shown(c.rules, c.text);
    const auto [windowed, whole] = windowedAndWhole(c.rules, c.text, 0, 1, shapes);
    EXPECT_EQ(windowed, whole) << shown(c.rules, c.text);
  }
}

// A rule file's colours, painted in windows of random sizes with short stretches, against
// one window over the whole text.
TEST(StretchTest, RandomRuleFilesPaintAsTheWholeText) {
  Shapes shapes(2222);
  const char* const kColours[] = {"RED", "GREEN", "BLUE", "NONE", "GRAY"};
  for (int round = 0; round < 1500; ++round) {
    Rules rules;
    for (int k = 1 + shapes.pick(6); k > 0; --k) {
      std::string p = shapes.pattern();
      Pattern re;
      if (!compilePattern(p, re).empty()) continue;
      rules.emplace_back(std::move(p), kColours[shapes.pick(std::size(kColours))]);
    }
    const std::string text = shapes.text();
    const auto stretch = static_cast<std::size_t>(shapes.pick(6));
    const auto [got, want] = windowedAndWhole(rules, text, stretch, 0, shapes);
    ASSERT_EQ(got, want) << shown(rules, text) << ", stretch " << stretch;
  }
}

}  // namespace
}  // namespace tinct
