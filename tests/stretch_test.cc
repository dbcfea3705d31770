// Rules searched a stretch at a time against the search of the whole rest of the text: what
// the pattern reader proves of a pattern, and random patterns, rule files and texts through
// the matcher and the painter, each compared with the whole-text search.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <random>
#include <set>
#include <string>
#include <string_view>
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

// The stretch checks of one pattern over one text, the knobs choosing stretches and steps
// from none to past the text; what failed, with the case, when they do not hold.
::testing::AssertionResult stretchesAgree(char knobs, const std::string& pattern,
                                          const std::string& text) {
  const std::string failure = fuzz::checkStretches(std::string(1, knobs) + pattern + "\n" + text);
  if (failure.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << failure << "\npattern " << pattern << ", knobs "
         << int(static_cast<unsigned char>(knobs)) << ", text " << ::testing::PrintToString(text);
}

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

// Which patterns the reader proves to be a lead, a run and an end, and the three sets: a
// set is written as its bytes, "" for none.
TEST(ReachTest, ALeadARunAndAnEnd) {
  struct Case {
    const char* pattern;
    bool leadRun;
    std::string lead, run, end;
  };
  const std::vector<Case> cases = {
      {"(?m)\\n[ \\t]*#[ \\t]*if", true, "\n", " \t", "#"},
      {"\\n[ \\t]*(?:/\\*|//|#[ \\t]*if)", true, "\n", " \t", "#/"},
      {"ab", true, "a", "", "b"},
      {"\\bif\\b", true, "i", "", "f"},
      {"(?:\\n#|\\n +/)", true, "\n", " ", "#/"},
      {"\\n\\b#", true, "\n", "", "#"},
      {"\\n(?:[ \\t]*|x)#", true, "\n", " \tx", "#"},
      {"(?:\\n#)+", true, "\n", "", "#"},
      {"\\n\\Q  \\E#", true, "\n", " ", "#"},
      // An end that is in the run, or a lead, or a run of a lead repeated, proves nothing.
      {"\\n\\s*#", false, "", "", ""},
      {"\\n[ #]*#", false, "", "", ""},
      {"(?:\\n[ \\t]*)+#", false, "", "", ""},
      // Nor a start that may take nothing, a lead of several bytes or of a folded letter,
      // an end from U+0080 up, a run that nothing must end, or an empty way.
      {"a*b", false, "", "", ""},
      {"(?:\\n#)?x", false, "", "", ""},
      {"(?i)ab", false, "", "", ""},
      {".#", false, "", "", ""},
      {"\\C#", false, "", "", ""},
      {"\\n[ \\t]*\\x{E9}", false, "", "", ""},
      {"\\n[ \\t]*", false, "", "", ""},
      {"\\n[ \\t]*(?:#|)", false, "", "", ""},
      {"\\n#|", false, "", "", ""},
      {"\\n#|a", false, "", "", ""},
  };
  auto bytesOf = [](const std::bitset<256>& set) {
    std::string s;
    for (unsigned b = 0; b < 256; ++b)
      if (set[b]) s += static_cast<char>(b);
    return s;
  };
  auto sorted = [](std::string s) {
    std::sort(s.begin(), s.end());
    return s;
  };
  for (const Case& c : cases) {
    const Reach r = reachOf(c.pattern);
    EXPECT_EQ(r.leadRun, c.leadRun) << c.pattern;
    if (!r.leadRun || !c.leadRun) continue;
    EXPECT_EQ(bytesOf(r.runLead), sorted(c.lead)) << c.pattern;
    EXPECT_EQ(bytesOf(r.run), sorted(c.run)) << c.pattern;
    EXPECT_EQ(bytesOf(r.runEnd), sorted(c.end)) << c.pattern;
  }
}

// Patterns of a lead, a run and an end over texts where the ends are rarer than the leads,
// so that the places a match can start are found from the ends: every search must find
// the plain search's matches, the run's end in every block of 32 bytes and past it, runs
// cut by the stretch's last place and the text's end.
TEST(StretchTest, FindingStartsFromTheEndsOfRunsFindsThePlainSearchsMatches) {
  std::mt19937 rng(7);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  const char* const kLeads[] = {"\\n", "\\n", "[\\na]", "\\b[ab]", "a"};
  const char* const kRuns[] = {"[ \\t]*", " *", "(?:\\t| )*", "", "[ b]{0,3}", "\\t?"};
  const char* const kEnds[] = {"#", "[#/]", "#x?", "(?:#|//)", "#[^\\n]*", "/\\*(?s:.)*?\\*/"};
  const char* const kPieces[] = {"\n",  "\n", "\n", " ",  "  ",      "\t", "a",       "b",
                                 "ab ", "#",  "/",  "//", "/* c */", "x",  "\xC3\xA9"};
  std::size_t byRuns = 0;
  for (int round = 0; round < 1500; ++round) {
    const std::string pattern = std::string(pick(2) ? "(?m)" : "") + kLeads[pick(5)] +
                                kRuns[pick(6)] + kEnds[pick(6)] + (pick(3) == 0 ? "$" : "");
    std::string text;
    // Few ends: the pieces holding # or / only now and then.
    for (std::size_t k = pick(400); k > 0; --k) {
      std::size_t i = pick(std::size(kPieces));
      if ((i >= 9 && i <= 12) && pick(6) != 0) i = pick(3);
      text += kPieces[i];
    }
    Pattern re;
    ASSERT_EQ(compilePattern(pattern, re), "") << pattern;
    const Subject subject(text);
    byRuns += Matcher(re, subject).findsByRuns();
    ASSERT_TRUE(stretchesAgree(static_cast<char>(pick(256)), pattern, text));
  }
  EXPECT_GT(byRuns, 500u);
}

// Every pair of adjacent bytes that one of the pattern's matches over `text` holds, from a
// search of the whole text.
std::set<std::string> heldPairs(const Pattern& re, std::string_view text) {
  const Subject subject(text);
  Matcher matcher(re, subject);
  std::set<std::string> pairs;
  for (std::size_t s, e; matcher.next(s, e);)
    for (std::size_t i = s; i + 1 < e; ++i) pairs.insert(std::string(text.substr(i, 2)));
  return pairs;
}

std::string shownBytes(std::string_view bytes) {
  return ::testing::PrintToString(std::string(bytes));
}

// Which neighbours the reader proves no match holds side by side. Each case's witness is a
// text whose matches hold the pairs listed as joined, and no pair a match holds may split;
// the pairs listed as split are what the reader must see.
TEST(ReachTest, WhichNeighboursSplitEveryMatch) {
  struct Case {
    const char* pattern;
    std::string witness;
    std::vector<std::string> joined, split;
  };
  const std::vector<Case> cases = {
      // Literals and classes: only their own bytes.
      {"abc", "xabcx abc", {"ab", "bc"}, {"a ", " a", "xa", "cx", "a\n", "\na", "a\xC3"}},
      {"[a-c]+", "abcab dca", {"ab", "bc", "ca"}, {"ad", "da", "a\n", " a", "a\xC3"}},
      {"[\\n]a", "\na", {"\na"}, {"a\n", "\n\n"}},
      {"\\012x", "\nx", {"\nx"}, {"x\n", "\n\n"}},
      {"\\x{E9}+", "\xC3\xA9\xC3\xA9z", {"\xC3\xA9", "\xA9\xC3"}, {"z\xC3", "\xA9z", "\xA9\n"}},
      {"[\\x{80}-\\x{10FFFF}]+",
       "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9Ez",
       {"\xC3\xA9", "\xA9\xE2", "\xAC\xF0", "\x84\x9E"},
       {"a\xC3", "\x9Ez", "\xAC\n"}},
      // Negated classes take every byte of a character they may match.
      {"[^\"]+", "a\n\xC3\xA9x\"c", {"a\n", "\n\xC3", "\xC3\xA9", "\xA9x"}, {"\"a", "a\""}},
      {"[^\"\\n]+",
       "ab \xC3\xA9\"c\nd",
       {"ab", "b ", " \xC3", "\xC3\xA9"},
       {"a\n", "\na", "a\"", "\"a"}},
      {"[^q]+", "b\n\xC3\xA9q", {"b\n", "\n\xC3", "\xC3\xA9"}, {"bq", "qb", "\xA9q"}},
      // The dot, with and without newlines.
      {".+",
       "ab\t\xE2\x84\xAA\nc",
       {"ab", "b\t", "\t\xE2", "\xE2\x84", "\x84\xAA"},
       {"a\n", "\na", "\xAA\n"}},
      {"a.", "a\nab", {"ab"}, {"a\n", "\nb"}},
      {"(?s:.)+", "a\n\nb", {"a\n", "\n\n", "\nb"}, {}},
      {"(?s)a.", "a\na.", {"a\n"}, {"\n\n"}},
      // Perl classes.
      {"\\s+", "a \n\t\r\n b", {" \n", "\n\t", "\t\r", "\r\n", "\n "}, {"a ", " b", "\xC3 "}},
      {"\\S+",
       "ab!~ \xC3\xA9x\n",
       {"ab", "b!", "!~", "\xC3\xA9", "\xA9x"},
       {"a ", " a", "a\n", "\na", "\ta"}},
      {"\\d+", "a123b", {"12", "23"}, {"1a", "a1", "1\xC3", "1 ", "1\n"}},
      {"\\D+", "a\n\nb1", {"a\n", "\n\n", "\nb"}, {"a1", "1a", "19"}},
      {"\\w+", "a_Z9 x-y", {"a_", "_Z", "Z9"}, {"a-", "-a", "a\xC3", "a\n", " a"}},
      {"\\W+",
       "a- \n\n\xC3\xA9!b",
       {"- ", " \n", "\n\n", "\n\xC3", "\xC3\xA9", "\xA9!"},
       {"a-", "-a", "_ ", "9 "}},
      // POSIX classes, plain and negated.
      {"[[:alpha:]]+", "aZq1", {"aZ", "Zq"}, {"a1", "1a", "a_", "a\xC3"}},
      {"[[:digit:][:space:]]+", "1 \n2a", {"1 ", " \n", "\n2"}, {"1a", "a1"}},
      {"[[:^alpha:]]+",
       "a1 \xC3\xA9\n\nb",
       {"1 ", " \xC3", "\xC3\xA9", "\xA9\n", "\n\n"},
       {"a1", "1a"}},
      {"[[:punct:]]+", "a!~[`b", {"!~", "~[", "[`"}, {"!a", "a!", "!0"}},
      {"[[:space:]]+", "\t\n\v\f\r x", {"\t\n", "\n\v", "\v\f", "\f\r", "\r "}, {" x", "x "}},
      // Folded, a letter reaches its other case and characters of several bytes: the
      // Kelvin sign for k, the long s for s.
      {"(?i)k+",
       "kK\xE2\x84\xAAk x",
       {"kK", "K\xE2", "\xE2\x84", "\x84\xAA", "\xAAk"},
       {"k ", "k1", " k", "k\n"}},
      {"k+", "kkK", {"kk"}, {"kK", "Kk", "k\xE2", "\xAAk"}},
      {"(?i)[a-c]+", "aBcA", {"aB", "Bc", "cA"}, {"a1", "1a", "a "}},
      {"(?i)\\w+", "ak\xE2\x84\xAA\xC5\xBFs-", {"ak", "k\xE2", "\xAA\xC5", "\xBFs"}, {"s-", "a "}},
      {"(?i)s\\s", "\xC5\xBF ", {"\xC5\xBF", "\xBF "}, {"s1", "1 "}},
      // Unicode properties and bytes one at a time.
      {"\\pL+", "ab\xC3\xA9z\nq", {"ab", "b\xC3", "\xC3\xA9", "\xA9z"}, {"a\n", "\na"}},
      {"\\C\\C", "\n\n\xC3\xA9", {"\n\n", "\xC3\xA9"}, {}},
      // Quoted text, escapes that take any character, and the strings and comments of
      // rule files.
      {"\\Qa.b\\E", "xa.by", {"a.", ".b"}, {"a,", "ax", "xa", "a\n", "by"}},
      {"\\\\(?s:.)", "\\\n\\a\\\\", {"\\\n", "\\a", "\\\\"}, {"a\n", " \n", "\n\n"}},
      {"\"(?:[^\"\\\\\\n]|\\\\(?s:.))*\"",
       "\"a\\\n\\\"\xC3\xA9\" \"\"",
       {"\"a", "a\\", "\\\n", "\n\\", "\\\"", "\"\xC3", "\xC3\xA9", "\xA9\"", "\"\""},
       {"a\n", " \n", "\"\n", "\n\n"}},
      {"\"[^\"\\n]*\"", "\"ab\" \"\"", {"\"a", "ab", "b\"", "\"\""}, {"a\n", "\n\"", "\"\n"}},
      {"(?m)^#.*", "#a b\n#c", {"#a", "a ", " b"}, {"b\n", "\n#", "\na"}},
      {"/\\*[^*]*\\*/", "/* a\n\n*/", {"/*", "* ", " a", "a\n", "\n\n", "\n*", "*/"}, {}},
      {"\\b[A-Z]+\\b", "FOO bar", {"FO", "OO"}, {"Ob", "O ", " F", "O\n"}},
      // A piece repeated no times holds nothing.
      {"a{0}b", "abb", {}, {"ab", "ba"}},
      {"x{0}", "xx", {}, {"xx", "ab", "\n\n"}},
      {"(?:ab){0}c+", "abcc", {"cc"}, {"ab", "bc", "ac"}},
      // Alternatives and repetitions: which byte may come before a newline.
      {"a\\n|b", "a\nb\n", {"a\n"}, {"b\n"}},
      {"a|b\\n", "b\na\n", {"b\n"}, {"a\n"}},
      {"\\n+", "\n\n", {"\n\n"}, {"a\n", "\na"}},
      {"(?:a\\n)+", "a\na\n", {"a\n", "\na"}, {"\n\n"}},
      {"(?:\\na)+", "\na\na", {"\na", "a\n"}, {"\n\n"}},
      {"(?:a\\n?)+", "a\naa", {"a\n", "\na", "aa"}, {"\n\n"}},
      {"a(?:b?)\\n", "a\nab\n", {"a\n", "ab", "b\n"}, {"\n\n"}},
  };
  for (const Case& c : cases) {
    Pattern re;
    ASSERT_EQ(compilePattern(c.pattern, re), "") << c.pattern;
    const Reach& r = re.reach();
    const std::set<std::string> held = heldPairs(re, c.witness);
    for (const std::string& pair : c.joined)
      EXPECT_TRUE(held.count(pair)) << c.pattern << ": the witness holds no " << shownBytes(pair);
    for (const std::string& pair : held)
      EXPECT_FALSE(r.splits(pair[0], pair[1]))
          << c.pattern << ": a match holds " << shownBytes(pair);
    for (const std::string& pair : c.split)
      EXPECT_TRUE(r.splits(pair[0], pair[1])) << c.pattern << ": " << shownBytes(pair);
  }
}

// The engine takes a repetition after a quoted run as a repetition of its last character
// (`\Qab\E*` is `ab*`), after an empty one or after a flag group as one of the piece before
// them (`\n\Q\E*` is `\n*`, `\n(?i){3}` is `\n{3}`). What the reader proves must hold for
// those matches too: their neighbours do not split, their lengths and newlines keep to the
// bounds.
TEST(ReachTest, ARepetitionAfterAQuotedRunOrAFlagGroupRepeatsWhatTheEngineRepeats) {
  struct Case {
    const char* pattern;
    std::string witness;
  };
  const std::vector<Case> cases = {
      {"\\Qaab\\E{0}", "aab"},     // "aa"
      {"\\Qa\n\\E*", "a\n\n\n"},   // "a\n\n\n"
      {"\\n\\Q\\E*", "\n\n\n"},    // "\n\n\n"
      {"\\n(?i){3}", "\n\n\n"},    // "\n\n\n"
      {"a(?-i){5}", "aaaaa"},      // "aaaaa"
      {"x\\Qab\\E{0}", "xab xa"},  // "xa"
  };
  for (const Case& c : cases) {
    Pattern re;
    ASSERT_EQ(compilePattern(c.pattern, re), "") << shownBytes(c.pattern);
    const Reach& r = re.reach();
    const Subject subject(c.witness);
    Matcher matcher(re, subject);
    std::size_t longest = 0;
    for (std::size_t s, e; matcher.next(s, e);) {
      longest = std::max(longest, e - s);
      std::size_t newlines = 0;
      for (std::size_t i = s; i < e; ++i) newlines += c.witness[i] == '\n';
      EXPECT_LE(e - s, r.longest) << shownBytes(c.pattern) << ": [" << s << ", " << e << ")";
      EXPECT_LE(newlines, r.newlines) << shownBytes(c.pattern) << ": [" << s << ", " << e << ")";
      for (std::size_t i = s; i + 1 < e; ++i)
        EXPECT_FALSE(r.splits(static_cast<unsigned char>(c.witness[i]),
                              static_cast<unsigned char>(c.witness[i + 1])))
            << shownBytes(c.pattern) << ": [" << s << ", " << e << ") holds "
            << shownBytes(c.witness.substr(i, 2));
    }
    EXPECT_GE(longest, 2u) << shownBytes(c.pattern) << ": the witness must show what is repeated";
  }
}

// What the reader cannot judge, and patterns that may hold any byte beside any other,
// split nowhere.
TEST(ReachTest, PatternsInDoubtOrOfEveryByteSplitNowhere) {
  for (const char* pattern :
       {"(?x)a", "\\e", "a\\X", "a(?i)*", "\\C+", "(?s:.)*", "(?:[^a]|\\C)+", "\\PL*"}) {
    const Reach r = reachOf(pattern);
    std::size_t splits = 0;
    for (unsigned a = 0; a < 256; ++a)
      for (unsigned b = 0; b < 256; ++b)
        splits += r.splits(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
    EXPECT_EQ(splits, 0u) << pattern;
  }
}

// Random patterns from pieces that steer matching: bounds, newlines, anchors, boundaries,
// empty matches, characters of several bytes, byte-wise matches.
class Shapes {
 public:
  /// `rich` adds classes, escapes and foldings whose byte values the reader tells apart,
  /// and repetitions that take a piece away; without it, the shapes are as they were.
  explicit Shapes(unsigned seed, bool rich = false) : rng_(seed), rich_(rich) {}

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

  /// Valid UTF-8 only, so that a pass may step over what earlier rules painted: characters
  /// of two, three and four bytes (the Kelvin sign among them), newlines, quotes, escapes.
  std::string validText() {
    static const char* const kPieces[] = {"a",
                                          "b",
                                          "k",
                                          "K",
                                          "Z",
                                          " ",
                                          "\n",
                                          "\n\n",
                                          "_",
                                          "1",
                                          "42",
                                          "\"",
                                          "\\",
                                          "#",
                                          "*",
                                          "/*",
                                          "*/",
                                          "\t",
                                          "ab",
                                          "\xC3\xA9",
                                          "\xE2\x82\xAC",
                                          "\xE2\x84\xAA",
                                          "\xF0\x9D\x84\x9E",
                                          "\xC5\xBF\n"};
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
    static const char* const kRichAtoms[] = {"\\d",
                                             "\\D",
                                             "\\W",
                                             "[[:alpha:]]",
                                             "[[:^space:]]",
                                             "[[:punct:]]",
                                             "[^\"\\n]",
                                             "\\\\(?s:.)",
                                             "(?i:k)",
                                             "(?i)",
                                             "(?i:[k-m])",
                                             "\\pL",
                                             "\\x{212A}",
                                             "\xE2\x82\xAC",
                                             "[0-9]",
                                             "\"",
                                             "#",
                                             "[A-Z]",
                                             "[^a-z]",
                                             "[\\x{80}-\\x{10FFFF}]",
                                             "\xE2\x84\xAA",
                                             "\\012",
                                             "[\xC3\xA9\xE2\x82\xAC]",
                                             "\\t",
                                             "[\\s\\d]",
                                             "\\Q*\\E",
                                             "\\Qab\\E",
                                             "\\Qa\n\\E",
                                             "\\Q\\E",
                                             "(?i:[a-c])",
                                             "[^\\W\\d]",
                                             "\\*",
                                             "/"};
    static const char* const kRichRepeats[] = {"{0}", "{0,1}", "{1}", "{2,}"};
    std::string s;
    for (int k = 1 + pick(4); k > 0; --k) {
      if (depth < 2 && pick(4) == 0)
        s += "(?:" + pattern(depth + 1) + ")";
      else if (rich_ && pick(2) == 0)
        s += kRichAtoms[pick(std::size(kRichAtoms))];
      else
        s += kAtoms[pick(std::size(kAtoms))];
      if (rich_ && pick(6) == 0)
        s += kRichRepeats[pick(std::size(kRichRepeats))];
      else
        s += kRepeats[pick(std::size(kRepeats))];
    }
    return s;
  }

  std::mt19937 rng_;
  bool rich_;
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
    ASSERT_TRUE(stretchesAgree(static_cast<char>(shapes.pick(256)), pattern, text));
  }
  // The shapes must reach the stretched search, not only the whole one.
  EXPECT_GT(nearby, 1000u);
}

// Texts long enough for the look for where a match can start to read whole blocks of 32
// bytes, the leads at every offset within a block and across its end: every search that
// skips ahead must find the plain search's matches.
TEST(StretchTest, SkippingToLeadsOverLongTextsFindsThePlainSearchsMatches) {
  Shapes shapes(32);
  std::size_t skipping = 0;
  for (int round = 0; round < 1500; ++round) {
    const std::string pattern = shapes.pattern();
    std::string text;
    for (int k = 2 + shapes.pick(12); k > 0; --k)
      text += shapes.pick(4) == 0 ? shapes.text() : shapes.validText();
    Pattern re;
    if (!compilePattern(pattern, re).empty()) continue;
    const Reach& r = re.reach();
    skipping += r.nonEmpty && (r.leadFree | r.leadAtBoundary).count() >= 2 && text.size() >= 64;
    ASSERT_TRUE(stretchesAgree(static_cast<char>(shapes.pick(256)), pattern, text));
  }
  EXPECT_GT(skipping, 200u);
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

// The direction that matters: what the reader says splits, no match holds. Random patterns
// over random valid UTF-8, with characters of several bytes and newlines, every match of a
// whole-text search looked at pair by pair.
TEST(ReachTest, RandomPatternsHoldNoPairTheyWouldSplit) {
  Shapes shapes(4242, true);
  std::size_t judged = 0;  // rounds where the reader split some boundary a match lay across
  for (int round = 0; round < 4000; ++round) {
    const std::string pattern = shapes.pattern();
    const std::string text = shapes.validText();
    Pattern re;
    if (!compilePattern(pattern, re).empty()) continue;
    const Reach& r = re.reach();
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const Subject subject(text);
    ASSERT_TRUE(subject.isInput()) << ::testing::PrintToString(text);
    Matcher matcher(re, subject);
    std::size_t count = 0;
    bool any = false;
    for (std::size_t s, e; count < fuzz::kMatchLimit && matcher.next(s, e); ++count) {
      for (std::size_t i = s; i + 1 < e; ++i)
        ASSERT_FALSE(r.splits(t[i], t[i + 1]))
            << "pattern " << pattern << ", match [" << s << ", " << e << ") at " << i + 1
            << ", text " << ::testing::PrintToString(text);
      any = any || e - s >= 2;
    }
    bool splitsSome = false;
    for (std::size_t i = 0; i + 1 < text.size() && !splitsSome; ++i)
      splitsSome = r.splits(t[i], t[i + 1]);
    judged += any && splitsSome;
  }
  // Enough rounds where the reader's answer could have been wrong.
  EXPECT_GT(judged, 400u);
}

// Where passCovered moves the next search: the last boundary up to `to` that no match runs
// across, or the text's end; never back, never past `to`, never for a rule held to the
// text's start.
TEST(PassCoveredTest, MovesToTheLastSplittingBoundary) {
  struct Step {
    std::size_t to, position;
  };
  struct Case {
    const char* pattern;
    std::string text;
    std::vector<Step> steps;  // from a fresh matcher, in order
  };
  const std::vector<Case> cases = {
      // 'F' 'O' 'O' ' ' 'b' 'a' 'r' ' ' 'B' 'A' 'Z': only capitals hold together.
      {"\\b[A-Z]+\\b",
       "FOO bar BAZ",
       {{2, 0}, {3, 3}, {5, 5}, {9, 8}, {10, 8}, {4, 8}, {11, 11}, {40, 11}}},
      // '"' 'a' '\' LF 'b' '"' LF 'c': an escaped newline holds, a bare one splits.
      {"\"(?:[^\"\\\\\\n]|\\\\(?s:.))*\"", "\"a\\\nb\"\nc", {{5, 0}, {7, 6}, {8, 8}}},
      {"\"(?:[^\"\\\\\\n]|\\\\(?s:.))*\"", "ab\ncd", {{4, 2}}},
      // Within a character that no match holds a byte of.
      {"\\w+", "\xC3\xA9\xC3\xA9", {{1, 1}, {3, 3}}},
      // A byte no match holds splits on both sides.
      {"a+", "aa-aa", {{1, 0}, {2, 2}, {4, 3}}},
      // A match may hold any neighbours: only the text's end splits.
      {"(?s:.)+", "abcd", {{3, 0}, {4, 4}}},
      {"a(?i)*", "a a", {{2, 0}, {3, 3}}},
      // Held to the text's start: never moved.
      {"\\Aab", "ab ab", {{3, 0}, {5, 0}}},
      {"^#[^\\n]*", "#a\n#b", {{3, 0}, {5, 0}}},
  };
  for (const Case& c : cases) {
    Pattern re;
    ASSERT_EQ(compilePattern(c.pattern, re), "") << c.pattern;
    const Subject subject(c.text);
    Matcher matcher(re, subject);
    for (const Step& step : c.steps) {
      const std::size_t before = matcher.position();
      matcher.passCovered(step.to);
      EXPECT_EQ(matcher.position(), step.position)
          << c.pattern << " over " << ::testing::PrintToString(c.text) << ", to " << step.to;
      EXPECT_GE(matcher.position(), before);
      EXPECT_LE(matcher.position(), std::max(before, step.to));
    }
  }
}

// A matcher that has found all its matches stays where it is.
TEST(PassCoveredTest, AFinishedMatcherStays) {
  Pattern re;
  ASSERT_EQ(compilePattern("b", re), "");
  const Subject subject("b aaaa");
  Matcher matcher(re, subject);
  std::size_t s = 0, e = 0;
  ASSERT_TRUE(matcher.next(s, e));
  ASSERT_FALSE(matcher.next(s, e));
  ASSERT_TRUE(matcher.finished());
  const std::size_t at = matcher.position();
  matcher.passCovered(6);
  EXPECT_EQ(matcher.position(), at);
}

// After passCovered moved a search from q to x, the matches found are those of the
// whole-text search but the ones that start in [q, x), each of which ends by x: random
// patterns and valid texts, moves at random between searches a stretch at a time.
TEST(PassCoveredTest, RandomMovesLoseOnlyMatchesThatEndBeforeTheBoundary) {
  Shapes shapes(515, true);
  std::size_t moved = 0, lost = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string pattern = shapes.pattern();
    const std::string text = shapes.validText();
    Pattern re;
    if (!compilePattern(pattern, re).empty()) continue;
    const Subject subject(text);
    using Span = std::pair<std::size_t, std::size_t>;
    std::vector<Span> whole, got, passed;             // passed: [q, x) of each move
    Matcher all(re, subject, kSearchStretch, false);  // the plain search
    for (std::size_t s, e; whole.size() < fuzz::kMatchLimit && all.next(s, e);)
      if (e > s) whole.emplace_back(s, e);
    const auto stretch = static_cast<std::size_t>(shapes.pick(5));
    const auto step = 1 + static_cast<std::size_t>(shapes.pick(8));
    Matcher part(re, subject, stretch);
    std::size_t before = step, calls = 0;
    while (got.size() < fuzz::kMatchLimit && ++calls < 4 * fuzz::kMatchLimit) {
      if (shapes.pick(3) == 0) {
        const std::size_t q = part.position();
        const std::size_t to = q + static_cast<std::size_t>(shapes.pick(12));
        part.passCovered(to);
        const std::size_t x = part.position();
        ASSERT_GE(x, q) << pattern;
        ASSERT_LE(x, std::max(q, std::min(to, text.size()))) << pattern;
        if (x > q) passed.emplace_back(q, x);
      }
      std::size_t s = 0, e = 0;
      if (part.next(s, e, before)) {
        if (e > s) got.emplace_back(s, e);
        continue;
      }
      if (part.finished()) break;
      before += step;
    }
    std::vector<Span> kept;
    for (const Span& m : whole) {
      bool inPassed = false;
      for (const auto& [q, x] : passed) {
        if (m.first < q || m.first >= x) continue;
        inPassed = true;
        ASSERT_LE(m.second, x) << "pattern " << pattern << ", match [" << m.first << ", "
                               << m.second << ") runs across " << x << ", text "
                               << ::testing::PrintToString(text);
      }
      if (!inPassed) kept.push_back(m);
    }
    if (got.size() < fuzz::kMatchLimit && whole.size() < fuzz::kMatchLimit) {
      ASSERT_EQ(got, kept) << "pattern " << pattern << ", stretch " << stretch << ", step " << step
                           << ", text " << ::testing::PrintToString(text);
    }
    moved += !passed.empty();
    lost += kept.size() < whole.size();
  }
  EXPECT_GT(moved, 1000u);
  EXPECT_GT(lost, 200u);
}

// Painted over one window as the painter does, but written out here: rules in file order,
// each only on bytes no earlier rule took, each search first passed over the taken bytes
// ahead of it. `moves` counts the searches passCovered moved on.
std::vector<color> paintPassing(const Stack<regColor>& stack, const std::string& text,
                                std::size_t& moves) {
  const Subject subject(text);
  std::vector<color> colours(text.size(), newColorMust("NONE"));
  std::vector<bool> taken(text.size(), false);
  for (const regColor& rule : stack.elements) {
    Matcher matcher(rule.re, subject);
    for (;;) {
      const std::size_t q = matcher.position();
      std::size_t free = q;
      while (free < text.size() && taken[free]) ++free;
      if (subject.isInput() && free > q) {
        matcher.passCovered(free);
        moves += matcher.position() != q;
      }
      std::size_t s = 0, e = 0;
      if (!matcher.next(s, e)) break;
      for (std::size_t i = s; i < e; ++i) {
        if (!taken[i]) colours[i] = rule.clr;
        taken[i] = true;
      }
    }
  }
  return colours;
}

// Rule files where early rules paint long spans (comments, strings, directive lines) and
// later ones split them (words, numbers, capitals), mostly over valid UTF-8 so that the
// searches pass over what is painted: the windowed painter, the painter over one window and
// the pass written out above each give the colours of the first-listed rule over each byte,
// worked out apart from the painter.
TEST(StretchTest, PaintingAgreesWithTheFirstListedRule) {
  Shapes shapes(3131, true);
  const char* const kSpans[] = {"/\\*[^*]*\\*/", "\"[^\"\\n]*\"",
                                "(?m)^#.*",      "\"(?:[^\"\\\\\\n]|\\\\(?s:.))*\"",
                                "//[^\\n]*",     "/\\*(?s:.)*?(?:\\*/|\\z)",
                                "#[^\\n]*\\n"};
  const char* const kSplitters[] = {"\\w+",    "[0-9]+", "[A-Z]+",   "\\b[a-z]+\\b",
                                    "[ \\t]+", "\\S+",   "\\d+\\.?", "(?i)k",
                                    "\\pL+",   "\\\\.",  "[^ ]+",    "\\n\\w*"};
  const char* const kColours[] = {"RED", "GREEN", "BLUE", "NONE", "GRAY", "YELLOW"};
  std::size_t valid = 0, moved = 0;
  for (int round = 0; round < 1500; ++round) {
    Rules rules;
    auto add = [&](std::string p) {
      Pattern re;
      if (compilePattern(p, re).empty())
        rules.emplace_back(std::move(p), kColours[shapes.pick(std::size(kColours))]);
    };
    for (int k = 1 + shapes.pick(2); k > 0; --k) add(kSpans[shapes.pick(std::size(kSpans))]);
    for (int k = 1 + shapes.pick(3); k > 0; --k)
      add(shapes.pick(4) == 0 ? shapes.pattern() : kSplitters[shapes.pick(std::size(kSplitters))]);
    if (shapes.pick(4) == 0) add(shapes.pattern());
    const std::string text = shapes.pick(5) == 0 ? shapes.text() : shapes.validText();
    valid += Subject(text).isInput();

    auto stack = test::rulesOf(rules, [](const std::string& err) { ADD_FAILURE() << err; });
    const std::string want = test::digitsOf(test::paintReference(stack, text));
    const auto stretch = static_cast<std::size_t>(shapes.pick(6));
    const auto [windowed, whole] = windowedAndWhole(rules, text, stretch, 0, shapes);
    ASSERT_EQ(whole, want) << "one window\n" << shown(rules, text);
    ASSERT_EQ(windowed, want) << "windowed, stretch " << stretch << "\n" << shown(rules, text);
    std::size_t moves = 0;
    ASSERT_EQ(test::digitsOf(paintPassing(stack, text, moves)), want) << "passed over\n"
                                                                      << shown(rules, text);
    moved += moves > 0;
  }
  EXPECT_GT(valid, 1000u);
  EXPECT_GT(moved, 500u);
}

// Some rule files, written out: a span painted first, what the later rules could colour
// inside it passed over, and their matches after it found all the same.
TEST(StretchTest, RulesAfterALongSpanPaintWhatIsLeft) {
  const std::vector<std::pair<Rules, std::string>> cases = {
      {{{"/\\*[^*]*\\*/", "GRAY"}, {"\\w+", "BLUE"}}, "/* ab\ncd */ ef /* g */h"},
      {{{"\"[^\"\\n]*\"", "GREEN"}, {"[A-Z]+", "RED"}, {"\\w+", "BLUE"}},
       "\"FOO bar\" BAZ \"\xC3\xA9\" QUUX\n\"A\"B"},
      {{{"(?m)^#.*", "MAGENTA"}, {"[0-9]+", "YELLOW"}, {"\\b[a-z]+\\b", "BLUE"}},
       "#if 1\nx = 12;\n# 34 ab\nab34 cd"},
      {{{"\"(?:[^\"\\\\\\n]|\\\\(?s:.))*\"", "GREEN"}, {"\\\\.", "ORANGE"}, {"\\w+", "BLUE"}},
       "\"a\\\nb\" c \\d \"\\\"\" e"},
      {{{"/\\*(?s:.)*?(?:\\*/|\\z)", "GRAY"}, {"\\S+", "RED"}}, "x /* y\n z */w /* \xE2\x82\xAC"},
  };
  Shapes shapes(5);
  for (const auto& [rules, text] : cases) {
    auto stack = test::rulesOf(rules, [](const std::string& err) { ADD_FAILURE() << err; });
    const std::string want = test::digitsOf(test::paintReference(stack, text));
    for (std::size_t width = 1; width < 5; ++width) {
      const auto [windowed, whole] = windowedAndWhole(rules, text, width % 3, width, shapes);
      EXPECT_EQ(whole, want) << shown(rules, text);
      EXPECT_EQ(windowed, want) << shown(rules, text) << ", windows of " << width;
    }
    std::size_t moves = 0;
    EXPECT_EQ(test::digitsOf(paintPassing(stack, text, moves)), want) << shown(rules, text);
    EXPECT_GT(moves, 0u) << shown(rules, text);
  }
}

// The same repetitions in a rule file: the later rule's match starts on a byte the first
// rule painted and goes on past it, so a search passed over that byte loses it.
TEST(StretchTest, ARuleRepeatingAfterAQuotedRunOrAFlagGroupKeepsItsColours) {
  const std::vector<std::pair<Rules, std::string>> cases = {
      {{{"^a", "RED"}, {"\\Qaab\\E{0}", "BLUE"}}, "aa"},
      {{{"^a\\n", "RED"}, {"a\\n\\Q\\E*", "BLUE"}}, "a\n\n"},
      {{{"^a\\n", "RED"}, {"a\\n(?i){2}", "BLUE"}}, "a\n\n"},
  };
  Shapes shapes(3);
  for (const auto& [rules, text] : cases) {
    auto stack = test::rulesOf(rules, [](const std::string& err) { ADD_FAILURE() << err; });
    const std::string want = test::digitsOf(test::paintReference(stack, text));
    const auto [windowed, whole] = windowedAndWhole(rules, text, 0, 1, shapes);
    EXPECT_EQ(whole, want) << shown(rules, text);
    EXPECT_EQ(windowed, want) << shown(rules, text);
  }
}

}  // namespace
}  // namespace tinct
