// The highlighting pass: which colour every byte ends in, and the bytes a terminal gets.
#include "main.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/checks.h"
#include "platform/output.h"
#include "tests/capture.h"
#include "tests/harness.h"
#include "tests/paint.h"
#include "tunables.h"

namespace tinct {
namespace {

char letterOf(color c) {
  return fuzz::kColourLetters[c.index];
}

// Rules from (pattern, colour) pairs, failing the test for a pattern that does not compile.
Stack<regColor> stackOf(const std::vector<std::pair<std::string, std::string>>& rules) {
  return test::rulesOf(rules, [](const std::string& err) { ADD_FAILURE() << err; });
}

std::string paint(const std::vector<std::pair<std::string, std::string>>& rules,
                  const std::string& input) {
  auto stack = stackOf(rules);
  const Units units = test::paintWhole(stack, input);
  EXPECT_TRUE(stack.elements.empty());
  std::string letters;
  for (color c : units.colors) letters += letterOf(c);
  return letters;
}

TEST(PaintTest, FirstListedRuleWhoseMatchCoversAByteWins) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> rules;
    std::string input;
    std::string colours;
  };
  const std::string str = "\"[^\"]*\"";
  const std::vector<Case> cases = {
      {"string before word",
       {{str, "GREEN"}, {"\\w+", "BLUE"}},
       "say \"hi you\" ok",
       "BBBNGGGGGGGGNBB"},
      {"word before string",
       {{"\\w+", "BLUE"}, {str, "GREEN"}},
       "say \"hi you\" ok",
       "BBBNGBBGBBBGNBB"},
      {"NONE listed first clears", {{"b", "NONE"}, {"\\w+", "RED"}}, "abc abc", "RNRNRNR"},
      {"same pattern twice", {{"a", "RED"}, {"a", "BLUE"}}, "aba", "RNR"},
      {"no rules", {}, "abc", "NNN"},
      {"only empty matches", {{"^", "RED"}, {"x*", "BLUE"}}, "abc", "NNN"},
      {"across line ends", {{"(?s)/\\*.*?\\*/", "GRAY"}}, "a/*\n*/b", "NAAAAAN"},
      {"multi-line anchors", {{"(?m)^#.*$", "MAGENTA"}}, "#a\nb\n#c", "MMNNNMM"},
      {"case-insensitive", {{"(?i)if", "YELLOW"}}, "If iF", "YYNYY"},
      {"lazy", {{"<.+?>", "CYAN"}}, "<a><b>", "CCCCCC"},
      {"invalid bytes are characters", {{".", "RED"}}, "a\xFF\nb", "RRNR"},
      {"offsets after invalid bytes",
       {{"b", "ORANGE"}},
       "\xFF\xFE"
       "b\xC3\xA9"
       "b",
       "NNONNO"},
      {"multi-byte character painted whole", {{"\\x{E9}", "WHITE"}}, "e\xC3\xA9", "NWW"},
      {"every colour", {{"k", "BLACK"}, {"a", "GRAY"}, {"m", "MAGENTA"}}, "kam", "KAM"},
  };
  for (const auto& c : cases) EXPECT_EQ(paint(c.rules, c.input), c.colours) << c.name;
}

}  // namespace
}  // namespace tinct

namespace tinct {
namespace {

// Painting window by window must give every byte the colour the whole-file pass gives it,
// whatever the window, for matches that span windows, empty matches and invalid bytes.
TEST(PaintAndPrintTest, WindowsChangeNoByteOfTheOutput) {
  const std::vector<std::pair<std::string, std::string>> rules = {
      {"(?s)/\\*.*?\\*/", "GRAY"},
      {"\"[^\"\\n]*\"", "GREEN"},
      {"\\b[a-z]+\\b", "BLUE"},
      {"(?m)^#.*$", "MAGENTA"},
      {"x*", "RED"},
      {"[0-9]+", "YELLOW"},
      {".", "CYAN"},
  };
  std::mt19937 rng(3);
  // Characters of one to four bytes, and bytes of none, so that windows also end inside
  // characters.
  const std::vector<std::string> alphabet = {"a",
                                             "b",
                                             " ",
                                             "x",
                                             "z",
                                             "0",
                                             "9",
                                             "\"",
                                             "/",
                                             "*",
                                             "#",
                                             "\n",
                                             "\xC3\xA9",
                                             "\xFF",
                                             "\xE4\xB8\xAD",
                                             "\xF0\x9F\x98\x80",
                                             "\xE4\xB8"};
  // Rules whose first match, if any, lies beyond the first look at the text: in the longer
  // rounds they are asked in one pass whether they match at all.
  const std::vector<std::pair<std::string, std::string>> late = {{"Q+", "ORANGE"}, {"W", "WHITE"}};
  for (int round = 0; round < 40; ++round) {
    std::string input;
    const bool longer = round % 8 == 7;
    std::size_t size = rng() % 3000 + (longer ? kMatchProbe + 1000 : 0);
    while (input.size() < size) input += alphabet[rng() % alphabet.size()];
    if (longer) input.insert(kMatchProbe + rng() % 1000, "QQ");
    std::vector<std::pair<std::string, std::string>> chosen = late;
    for (std::size_t r = 0; r < rules.size(); ++r) {
      if ((round >> (r % 5)) & 1 && r > 0) continue;  // a different subset each round
      chosen.push_back(rules[r]);
    }
    auto stack = stackOf(chosen);
    const Units whole = test::paintWhole(stack, input);
    for (bool colorOn : {true, false}) {
      const std::string expected =
          test::capture([&](Output& out) { printUnits(out, input, whole, colorOn); },
                        (input.size() + 2) * kUnitRoom);
      for (std::size_t window : {1, 2, 3, 7, 64, 1000, 100000}) {
        auto again = stackOf(chosen);
        std::size_t reached = 0;
        std::string got = test::capture(
            [&](Output& out) {
              paintAndPrint(again, input, out, colorOn, window, [&](std::size_t end) {
                EXPECT_GT(end, reached);
                reached = end;
              });
            },
            (window + 1) * kUnitRoom);
        EXPECT_TRUE(got == expected) << "round " << round << " window " << window;
        EXPECT_EQ(reached, input.size());
      }
    }
  }
}

}  // namespace
}  // namespace tinct

namespace tinct {
namespace {

// A pattern matches whole characters; only the byte-wise \C can paint part of one, and then
// the character shows the colour of its first byte.
TEST(PaintAndPrintTest, ACharacterTakesTheColourOfItsFirstByte) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> rules;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"first byte red", {{"^\\C", "RED"}, {".", "BLUE"}}, "\x1b[31m\xC3\xA9\x1b[0m"},
      {"last byte red", {{"\\C$", "RED"}, {".", "BLUE"}}, "\x1b[34m\xC3\xA9\x1b[0m"},
      {"whole character", {{".", "BLUE"}}, "\x1b[34m\xC3\xA9\x1b[0m"},
  };
  for (const auto& c : cases) {
    for (std::size_t window : {1, 2, 1024}) {
      auto stack = stackOf(c.rules);
      EXPECT_EQ(
          test::capture([&](Output& out) { paintAndPrint(stack, "\xC3\xA9", out, true, window); }),
          c.written)
          << c.name << " window " << window;
    }
  }
}

}  // namespace
}  // namespace tinct

namespace tinct {
namespace {

// Rules with no match near the start are asked at once whether they have one at all; the
// ones that do must still paint it, however far in it lies.
TEST(PaintAndPrintTest, RulesWithNoMatchNearTheStartStillPaintWhatLiesFarther) {
  std::string input;
  while (input.size() < 150 * 1024) input += "a b c\n";
  input += "ZZZ\n";
  while (input.size() < 300 * 1024) input += "a b c\n";
  input += "#end";
  const std::vector<std::pair<std::string, std::string>> rules = {
      {"Z+", "RED"}, {"#end$", "MAGENTA"}, {"q", "BLUE"}, {"x", "CYAN"}, {"b", "GREEN"}};
  auto stack = stackOf(rules);
  const Units whole = test::paintWhole(stack, input);
  const std::string expected = test::capture(
      [&](Output& out) { printUnits(out, input, whole, true); }, (input.size() + 2) * kUnitRoom);
  auto again = stackOf(rules);
  const std::string got = test::capture(
      [&](Output& out) { paintAndPrint(again, input, out, true, kPaintWindow); }, 1 << 16);
  EXPECT_TRUE(got == expected);
  EXPECT_NE(got.find("\x1b[31mZ\x1b[0m"), std::string::npos);
  EXPECT_NE(got.find("\x1b[38;2;254;141;255md\x1b[0m"), std::string::npos);
}

}  // namespace
}  // namespace tinct

namespace tinct {
namespace {

// Nothing of a window may reach the descriptor before the check made for it, however large
// the window asked for: a file that shrank must not have bytes of its lost part printed.
TEST(PaintAndPrintTest, NoWindowIsWrittenBeforeItsCheck) {
  const std::string input(64 << 10, '\0');
  auto stack = stackOf({{"x", "RED"}});
  const std::size_t frame = std::string("\x1b[m\x00\x1b[0m", 8).size();
  std::size_t checked = 0, checks = 0;
  test::capture(
      [&](Output& out) {
        paintAndPrint(stack, input, out, true, 16 << 10, [&](std::size_t end) {
          struct stat st;
          ASSERT_EQ(::fstat(out.fd(), &st), 0);
          EXPECT_EQ(static_cast<std::size_t>(st.st_size), checked * frame) << "at " << end;
          checked = end;
          ++checks;
        });
      },
      4096);
  EXPECT_EQ(checked, input.size());
  EXPECT_GT(checks, 4u);
}

}  // namespace
}  // namespace tinct
