#include "color.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/output.h"
#include "tests/capture.h"

namespace tinct {
namespace {

TEST(PaletteTest, HoldsTheElevenColoursInOrderWithTheirCodes) {
  struct Expected {
    const char* name;
    std::vector<int> codes;
  };
  const std::vector<Expected> expected = {
      {"BLACK", {30}},   {"RED", {31}},
      {"GREEN", {32}},   {"YELLOW", {33}},
      {"BLUE", {34}},    {"MAGENTA", {38, 2, 254, 141, 255}},
      {"CYAN", {36}},    {"WHITE", {37}},
      {"GRAY", {37, 2}}, {"ORANGE", {38, 2, 255, 153, 28}},
      {"NONE", {}},
  };
  ASSERT_EQ(possibleColors().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(possibleColors()[i].name, expected[i].name);
    EXPECT_EQ(possibleColors()[i].style.codes, expected[i].codes);
    auto [clr, err] = newColor(expected[i].name);
    EXPECT_EQ(err, "");
    EXPECT_EQ(clr.name(), expected[i].name);
    EXPECT_EQ(clr.colorObj(), &possibleColors()[i].style);
  }
}

TEST(PaletteTest, UnknownNamesAreErrors) {
  for (const char* name : {"red", "Red", "", "NONE ", " RED", "PURPLE", "GREY"}) {
    auto [clr, err] = newColor(name);
    EXPECT_EQ(err, std::string("Invalid color: ") + name);
    EXPECT_EQ(clr.colorObj(), nullptr);
    EXPECT_EQ(clr.name(), "");
  }
}

TEST(StyleTest, FramesTextWithItsOpeningAndTheReset) {
  struct Framing {
    const char* colour;
    std::string bytes;
  };
  const std::vector<Framing> cases = {
      {"GRAY", "\x1b[37;2mx\x1b[0m"},
      {"NONE", "\x1b[mx\x1b[0m"},
      {"MAGENTA", "\x1b[38;2;254;141;255mx\x1b[0m"},
      {"ORANGE", "\x1b[38;2;255;153;28mx\x1b[0m"},
      {"RED", "\x1b[31mx\x1b[0m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    const Style& style = *newColorMust(c.colour).colorObj();
    EXPECT_EQ(test::capture([&](Output& out) { style.write(out, "x", true); }), c.bytes);
    EXPECT_EQ(test::capture([&](Output& out) { style.write(out, "x", false); }), "x");
  }
}

TEST(StyleTest, NeverColourStyleWritesBareEvenWithColourOn) {
  ::setenv("NO_COLOR", "1", 1);
  Style never = makeStyle({31});
  ::setenv("NO_COLOR", "", 1);
  Style empty = makeStyle({31});
  ::unsetenv("NO_COLOR");
  EXPECT_TRUE(never.neverColor);
  EXPECT_FALSE(empty.neverColor);
  EXPECT_EQ(test::capture([&](Output& out) { never.write(out, "x", true); }), "x");
  EXPECT_EQ(test::capture([&](Output& out) { empty.write(out, "x", true); }), "\x1b[31mx\x1b[0m");
}

TEST(ColorSwitchTest, DecidedFromNoColorTermAndTheTerminal) {
  // Standard output of the test process is whatever ctest gives it, so each row says what
  // the terminal check would add; only rows that switch colour off are decided here.
  struct Row {
    const char* noColor;  // nullptr: unset
    const char* term;
    bool off;
  };
  const std::vector<Row> rows = {
      {"1", "xterm", true},
      {"no", "xterm", true},
      {nullptr, "dumb", true},
      {"", "dumb", true},
  };
  for (const auto& r : rows) {
    if (r.noColor)
      ::setenv("NO_COLOR", r.noColor, 1);
    else
      ::unsetenv("NO_COLOR");
    ::setenv("TERM", r.term, 1);
    EXPECT_FALSE(decideColorSwitch()) << (r.noColor ? r.noColor : "unset") << " " << r.term;
  }
  ::unsetenv("NO_COLOR");
  ::setenv("TERM", "xterm", 1);
  EXPECT_EQ(decideColorSwitch(), ::isatty(1) == 1);
}

}  // namespace
}  // namespace tinct
