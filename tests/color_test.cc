#include "color.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "colorunit.h"
#include "platform/output.h"
#include "tests/capture.h"
#include "tests/harness.h"
#include "tests/paint.h"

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

// Each colour frames a character with its opening and the reset, or leaves it bare when
// colour is off.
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
    const Units units = test::unitsOf("x", newColorMust(c.colour));
    EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, "x", units, true); }), c.bytes);
    EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, "x", units, false); }), "x");
    EXPECT_EQ(c.bytes.substr(0, newColorMust(c.colour).colorObj()->open.size()),
              newColorMust(c.colour).colorObj()->open);
  }
  // The palette's longest opening is what the printer leaves room for.
  std::size_t longest = 0;
  for (const PaletteEntry& entry : possibleColors())
    longest = std::max(longest, entry.style.open.size());
  EXPECT_EQ(longest, kLongestOpening);
}

TEST(StyleTest, NeverColourIsDecidedWhenTheStyleIsMade) {
  ::setenv("NO_COLOR", "1", 1);
  Style never = makeStyle({31});
  ::setenv("NO_COLOR", "", 1);
  Style empty = makeStyle({31});
  ::unsetenv("NO_COLOR");
  EXPECT_TRUE(never.neverColor);
  EXPECT_FALSE(empty.neverColor);
  EXPECT_EQ(never.open, "\x1b[31m");
  EXPECT_EQ(makeStyle({}).open, "\x1b[m");
}

// A match is painted where it lies in the window, whatever part of it does; an offset
// beyond the input, not merely beyond the window, is a fault.
TEST(ApplyColorTest, PaintsTheHalfOpenRangeWithinTheWindowAndRefusesOffsetsBeyond) {
  test::CatchPanics catching;
  Units units;
  loadWindow(units, 0, 6, 6);
  color red = newColorMust("RED");
  applyColor(units, 1, 3, red);
  applyColor(units, 4, 4, red);  // empty: nothing
  applyColor(units, 5, 2, red);  // start above end: nothing
  auto names = [&] {
    std::string letters;
    for (color c : units.colors) letters += c.name().substr(0, 1);
    return letters;
  };
  EXPECT_EQ(names(), "NRRNNN");
  applyColor(units, 0, 6, red);
  EXPECT_THROW(applyColor(units, 2, 7, red), test::PanicError);
  // The window [3, 6) of a 10-byte input.
  loadWindow(units, 3, 6, 10);
  applyColor(units, 1, 4, red);   // reaches in from before
  applyColor(units, 5, 9, red);   // reaches out beyond
  applyColor(units, 6, 10, red);  // after the window: nothing
  EXPECT_EQ(names(), "RNR");
  EXPECT_THROW(applyColor(units, 8, 11, red), test::PanicError);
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
