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

TEST(PaletteTest, UnknownNamesAreErrors) {
  for (const char* name : {"red", "Red", "", "NONE ", " RED", "PURPLE", "GREY"}) {
    auto [clr, err] = newColor(name);
    EXPECT_EQ(err, std::string("Invalid color: ") + name);
  }
}

// Each colour, found by its name, frames a character with its opening and the reset, or
// leaves it bare when colour is off.
TEST(StyleTest, EveryColourFramesTextWithItsOpeningAndTheReset) {
  struct Framing {
    const char* colour;
    std::string bytes;
  };
  const std::vector<Framing> cases = {
      {"BLACK", "\x1b[30mx\x1b[0m"},  {"RED", "\x1b[31mx\x1b[0m"},
      {"GREEN", "\x1b[32mx\x1b[0m"},  {"YELLOW", "\x1b[33mx\x1b[0m"},
      {"BLUE", "\x1b[34mx\x1b[0m"},   {"MAGENTA", "\x1b[38;2;254;141;255mx\x1b[0m"},
      {"CYAN", "\x1b[36mx\x1b[0m"},   {"WHITE", "\x1b[37mx\x1b[0m"},
      {"GRAY", "\x1b[37;2mx\x1b[0m"}, {"ORANGE", "\x1b[38;2;255;153;28mx\x1b[0m"},
      {"NONE", "\x1b[mx\x1b[0m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    auto [clr, err] = newColor(c.colour);
    EXPECT_EQ(err, "");
    EXPECT_EQ(clr.name(), c.colour);
    const Units units = test::unitsOf("x", clr);
    EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, "x", units, true); }), c.bytes);
    EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, "x", units, false); }), "x");
  }
  // A colour never set is NONE, and prints as NONE.
  const Units unset = test::unitsOf("x", color{});
  EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, "x", unset, true); }),
            "\x1b[mx\x1b[0m");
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
