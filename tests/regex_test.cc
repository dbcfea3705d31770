#include "platform/regex.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tinct {
namespace {

using Matches = std::vector<std::pair<std::size_t, std::size_t>>;

Matches allMatches(const std::string& pattern, const std::string& input) {
  Pattern re;
  std::string err = compilePattern(pattern, re);
  EXPECT_EQ(err, "") << pattern;
  Subject subject(input);
  Matcher matcher(re, subject);
  Matches found;
  for (std::size_t s, e; matcher.next(s, e);) found.emplace_back(s, e);
  return found;
}

TEST(MatcherTest, SuccessiveMatchesOverTheWholeText) {
  struct Case {
    const char* pattern;
    std::string input;
    Matches expected;
  };
  const std::vector<Case> cases = {
      {"a", "banana", {{1, 2}, {3, 4}, {5, 6}}},
      {"an", "banana", {{1, 3}, {3, 5}}},
      // Empty matches: a character further each time, none right after a match.
      {"", "ab", {{0, 0}, {1, 1}, {2, 2}}},
      {"x*", "axxb", {{0, 0}, {1, 3}, {4, 4}}},
      {"", "\xC3\xA9z", {{0, 0}, {2, 2}, {3, 3}}},
      {"", "\xFF\xFE", {{0, 0}, {1, 1}, {2, 2}}},
      // Between the bytes of one character is no place for a match.
      {"\\B", "a\xC3\xA9", {{3, 3}}},
      // Leftmost-first, not longest; lazy repetition.
      {"a|ab", "ab", {{0, 1}}},
      {"ab|a", "ab", {{0, 2}}},
      {"a+?", "aaa", {{0, 1}, {1, 2}, {2, 3}}},
      {"a+", "aaa", {{0, 3}}},
      // The file is one text: anchors and the dot without and with flags.
      {"^", "a\nb", {{0, 0}}},
      {"$", "a\nb", {{3, 3}}},
      {"(?m)^\\w", "a\nb\n", {{0, 1}, {2, 3}}},
      {"(?m)$", "a\nb", {{1, 1}, {3, 3}}},
      {"a.b", "a\nb", {}},
      {"(?s)a.b", "a\nb", {{0, 3}}},
      {"(?i)abc", "xABCx", {{1, 4}}},
      // A restart sees the real context, so a boundary is not invented at it.
      {"\\bfoo\\b", "foo foofoo foo", {{0, 3}, {11, 14}}},
      {"\\Afoo", "foofoo", {{0, 3}}},
      // Bytes that are not UTF-8 are one U+FFFD each; offsets stay the input's.
      {".",
       "a\xFF"
       "b",
       {{0, 1}, {1, 2}, {2, 3}}},
      {"\\x{FFFD}", "\xFF\xEF\xBF\xBD", {{0, 1}, {1, 4}}},
      {"[^a]",
       "a\xE2\x82"
       "a",
       {{1, 2}, {2, 3}}},
      {".", "\xC0\xAF", {{0, 1}, {1, 2}}},                          // overlong
      {".", "\xED\xA0\x80", {{0, 1}, {1, 2}, {2, 3}}},              // surrogate
      {".", "\xF4\x90\x80\x80", {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},  // above U+10FFFF
      {".", "\xF0\x9F\x98\x80", {{0, 4}}},
      {"b+",
       "\xFF"
       "bb\xFE"
       "b",
       {{1, 3}, {4, 5}}},
      {"\\x00", std::string("a\0b", 3), {{1, 2}}},
      // Any-byte matches: the first byte of a U+FFFD put in stands for the input byte.
      {"\\C", "\n\xFF", {{0, 1}, {1, 2}}},
      {"\\pL+", "d\xC3\xA9j\xC3\xA0 vu", {{0, 6}, {7, 9}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(allMatches(c.pattern, c.input), c.expected) << "pattern " << c.pattern;
}

TEST(MatcherTest, FindsEveryOneOfManyMatches) {
  std::string input;
  for (int i = 0; i < 100000; ++i) input += "ab ";
  Matches found = allMatches("ab", input);
  ASSERT_EQ(found.size(), 100000u);
  EXPECT_EQ(found.back(), std::make_pair(input.size() - 3, input.size() - 1));
}

// A pattern skips ahead by itself where every match starts with one of a few ASCII bytes,
// or is a lead, a run and an end whose ends the text's start holds fewer of than leads;
// not one that may match the empty string, or starts with many bytes, or with a byte from
// U+0080 up, or only at the text's start.
TEST(MatcherTest, SkipsAheadOnlyToFewASCIIFirstBytesOrToRareEnds) {
  struct Case {
    const char* pattern;
    std::string text;
    bool skips;
  };
  const std::string prose = "some text";
  const std::vector<Case> cases = {
      {"L'", prose, true},
      {"u8?'", prose, true},
      {"[xyz]q", prose, true},
      {"\\bif\\b", prose, true},
      {"[a-z]+", prose, false},
      {"a*", prose, false},
      {"\xC3\xA9", prose, false},
      {"(?i)k", prose, false},
      {"\\Aab", prose, false},
      {".", prose, false},
      // Many leads, but a run's end (q, or b d f h) that is rarer than they are, or not.
      {"[wxyz]q", "wax wiz yo", true},
      {"[wxyz]q", "qqq qq w", false},
      {"(?:ab|cd|ef|gh)", "each dog", true},
      {"(?:ab|cd|ef|gh)", "bbdd c", false},
  };
  for (const Case& c : cases) {
    Pattern re;
    ASSERT_EQ(compilePattern(c.pattern, re), "") << c.pattern;
    const Subject subject(c.text);
    EXPECT_EQ(Matcher(re, subject).skipsAhead(), c.skips) << c.pattern << " over " << c.text;
  }
}

TEST(CompileTest, FailuresQuoteThePatternAndTheReason) {
  struct Case {
    std::string pattern;
    std::vector<std::string> parts;
  };
  const std::vector<Case> cases = {
      {"(abc", {"`(abc`", "missing )"}},
      {"a{1001}", {"`a{1001}`", "invalid repetition size", "{1001}"}},
      {"a{2}{3}", {"bad repetition operator", "{2}{3}"}},
      {"a**", {"bad repetition operator", "**"}},
      {"(?<n>a)", {"invalid perl operator", "(?<"}},
      {"\\8", {"invalid escape sequence", "\\8"}},
      {"\\pL{1000}", {"`\\pL{1000}`", "pattern too large"}},
  };
  for (const auto& c : cases) {
    Pattern re;
    std::string err = compilePattern(c.pattern, re);
    EXPECT_FALSE(re) << c.pattern;
    for (const auto& part : c.parts) EXPECT_NE(err.find(part), std::string::npos) << err;
  }
  Pattern ok;
  EXPECT_EQ(compilePattern("a(b)c", ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(ok.source(), "a(b)c");
}

// Whatever the bound asked for, a pattern compiles exactly when the engine accepts it with
// its defaults, and a failure reads as the default's: tried at the edge of the size limit.
TEST(CompileTest, AnyMemoryBoundGivesTheDefaultVerdict) {
  RE2::Options defaults;
  defaults.set_log_errors(false);
  auto repeated = [](int n) { return "\\pL{" + std::to_string(n) + "}"; };
  int largest = 1;  // the largest count the default accepts
  for (int lo = 1, hi = 1000; lo <= hi;) {
    int mid = (lo + hi) / 2;
    if (RE2(repeated(mid), defaults).ok()) {
      largest = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  ASSERT_LT(largest, 1000);
  const std::string fits = repeated(largest), tooLarge = repeated(largest + 1);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a", ""},
      {fits, ""},
      {tooLarge, "invalid pattern `" + tooLarge + "`: pattern too large - compile failed"},
      {"(abc", "invalid pattern `(abc`: missing ): (abc"},
      // A long one is quoted by its beginning, cut between characters, and its length.
      {std::string(255, 'a') + "\xC3\xA9(",
       "invalid pattern `" + std::string(255, 'a') +
           "...` (258 bytes): missing ): " + std::string(255, 'a') + "... (258 bytes)"},
  };
  const std::size_t bounds[] = {1, 64 << 10, SIZE_MAX};
  for (const auto& [pattern, failure] : cases) {
    for (std::size_t bound : bounds) {
      Pattern re;
      EXPECT_EQ(compilePattern(pattern, re, bound), failure) << pattern << " in " << bound;
      EXPECT_EQ(static_cast<bool>(re), failure.empty()) << pattern << " in " << bound;
    }
  }
}

}  // namespace
}  // namespace tinct
