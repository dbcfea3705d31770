#include "color.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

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

// One letter a unit, its colour's place in the palette (A for GRAY, N for NONE).
constexpr std::string_view kLetters = "KRGYBMCWAON";

color colourOf(char letter) {
  return color{static_cast<std::uint8_t>(kLetters.find(letter))};
}

std::string lettersOf(const Units& units) {
  std::string s;
  for (color c : units.colors) s += kLetters[c.index];
  return s;
}

std::string marksOf(const std::vector<std::uint8_t>& taken) {
  std::string s;
  for (std::uint8_t m : taken) s += static_cast<char>('0' + m);
  return s;
}

// Painted in file order, a rule colours only the units no rule before it took, and takes
// every unit it covers: eight at a time and one by one at the ends, the range cut to the
// window, nothing for an empty one.
TEST(ApplyColorTest, WhereFreePaintsOnlyTheUnitsNotTakenAndTakesThem) {
  struct Case {
    std::size_t begin, inputSize;  // the window starts at `begin`, one unit a letter
    std::string colours, taken;    // before
    std::size_t start, end;        // the range painted RED
    std::string wantColours, wantTaken;
  };
  const std::vector<Case> cases = {
      // Every block mixed, a free unit painted whatever colour it had.
      {0, 20, "GGNNBNNNNYYNNNNNNNAN", "11001000011000000010", 0, 20, "GGRRBRRRRYYRRRRRRRAR",
       "11111111111111111111"},
      // From inside the first block to inside the tail.
      {0, 20, "GGNNBNNNNYYNNNNNNNAN", "11001000011000000010", 3, 19, "GGNRBRRRRYYRRRRRRRAN",
       "11011111111111111110"},
      // Exactly one block, free; then one wholly taken.
      {0, 20, "NNNNNNNNBBBBBBBBNNNN", "00000000000000000000", 8, 16, "NNNNNNNNRRRRRRRRNNNN",
       "00000000111111110000"},
      {0, 20, "GBGBGBGBNNNNNNNNNNNN", "11111111000000000000", 0, 8, "GBGBGBGBNNNNNNNNNNNN",
       "11111111000000000000"},
      // Fewer units than a block, one unit, and a block and one.
      {0, 20, "NGNNNNNNNNNNNNNNNNNN", "01000000000000000000", 1, 7, "NGRRRRRNNNNNNNNNNNNN",
       "01111110000000000000"},
      {0, 20, "NNNNGNNNNNNNNNNNNNNN", "00001000000000000000", 4, 6, "NNNNGRNNNNNNNNNNNNNN",
       "00001100000000000000"},
      {0, 9, "NNNNNNNGN", "000000010", 0, 9, "RRRRRRRGR", "111111111"},
      // The window [3, 23) of 30 bytes: ranges reaching in from before and out beyond it.
      {3, 30, "NNGNNNNNNNNNNNNNNGNN", "00100000000000000100", 0, 10, "RRGRRRRNNNNNNNNNNGNN",
       "11111110000000000100"},
      {3, 30, "NNGNNNNNNNNNNNNNNGNN", "00100000000000000100", 20, 30, "NNGNNNNNNNNNNNNNNGRR",
       "00100000000000000111"},
      {3, 30, "NNGNNNNNNNNNNNNNNGNN", "00100000000000000100", 0, 30, "RRGRRRRRRRRRRRRRRGRR",
       "11111111111111111111"},
      // Wholly outside the window, empty, or starting past its end: nothing.
      {3, 30, "NNGNNNNNNNNNNNNNNGNN", "00100000000000000100", 25, 30, "NNGNNNNNNNNNNNNNNGNN",
       "00100000000000000100"},
      {3, 30, "NNGNNNNNNNNNNNNNNGNN", "00100000000000000100", 0, 3, "NNGNNNNNNNNNNNNNNGNN",
       "00100000000000000100"},
      {0, 20, "NNNNNNNNNNNNNNNNNNNN", "00000000000000000000", 5, 5, "NNNNNNNNNNNNNNNNNNNN",
       "00000000000000000000"},
      {0, 20, "NNNNNNNNNNNNNNNNNNNN", "00000000000000000000", 9, 2, "NNNNNNNNNNNNNNNNNNNN",
       "00000000000000000000"},
  };
  test::CatchPanics catching;
  for (const Case& c : cases) {
    Units units;
    loadWindow(units, c.begin, c.begin + c.colours.size(), c.inputSize);
    for (std::size_t i = 0; i < c.colours.size(); ++i) units.colors[i] = colourOf(c.colours[i]);
    std::vector<std::uint8_t> taken;
    for (char m : c.taken) taken.push_back(m == '1');
    applyColorWhereFree(units, taken, c.start, c.end, newColorMust("RED"));
    EXPECT_EQ(lettersOf(units), c.wantColours) << "[" << c.start << ", " << c.end << ")";
    EXPECT_EQ(marksOf(taken), c.wantTaken) << "[" << c.start << ", " << c.end << ")";
  }
}

// A range that reaches past the input is a fault, whatever part of it lies in the window,
// and nothing is painted or taken for it.
TEST(ApplyColorTest, WhereFreeRefusesOffsetsBeyondTheInput) {
  test::CatchPanics catching;
  const color red = newColorMust("RED");
  struct Case {
    std::size_t begin, end, inputSize, start, stop;
  };
  for (const Case& c : std::vector<Case>{
           {0, 6, 6, 2, 7}, {0, 6, 6, 7, 8}, {3, 13, 16, 0, 17}, {0, 16, 16, 8, 17}}) {
    Units units;
    loadWindow(units, c.begin, c.end, c.inputSize);
    std::vector<std::uint8_t> taken(c.end - c.begin, 0);
    EXPECT_THROW(applyColorWhereFree(units, taken, c.start, c.stop, red), test::PanicError)
        << "[" << c.start << ", " << c.stop << ")";
    EXPECT_EQ(lettersOf(units), std::string(c.end - c.begin, 'N'));
    EXPECT_EQ(marksOf(taken), std::string(c.end - c.begin, '0'));
  }
  // Up to the input's last byte is no fault.
  Units units;
  loadWindow(units, 0, 6, 6);
  std::vector<std::uint8_t> taken(6, 0);
  applyColorWhereFree(units, taken, 2, 6, red);
  EXPECT_EQ(lettersOf(units), "NNRRRR");
}

// Random windows, marks and ranges against the same rule unit by unit.
TEST(ApplyColorTest, WhereFreeAgreesWithPaintingUnitByUnit) {
  std::mt19937 rng(808);
  auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  for (int round = 0; round < 3000; ++round) {
    const std::size_t begin = pick(20), size = pick(41), inputSize = begin + size + pick(4);
    Units units;
    loadWindow(units, begin, begin + size, inputSize);
    std::vector<std::uint8_t> taken(size);
    for (std::size_t i = 0; i < size; ++i) {
      units.colors[i] = color{static_cast<std::uint8_t>(pick(kPaletteSize))};
      taken[i] = static_cast<std::uint8_t>(pick(3) == 0);
    }
    const std::size_t start = pick(inputSize + 1), end = pick(inputSize + 1);
    const color clr{static_cast<std::uint8_t>(pick(kPaletteSize))};
    Units want = units;
    std::vector<std::uint8_t> wantTaken = taken;
    for (std::size_t i = begin; i < begin + size; ++i) {
      if (i < start || i >= end) continue;
      if (wantTaken[i - begin] == 0) want.colors[i - begin] = clr;
      wantTaken[i - begin] = 1;
    }
    applyColorWhereFree(units, taken, start, end, clr);
    ASSERT_EQ(lettersOf(units), lettersOf(want))
        << "window [" << begin << ", " << begin + size << "), [" << start << ", " << end << ")";
    ASSERT_EQ(marksOf(taken), marksOf(wantTaken))
        << "window [" << begin << ", " << begin + size << "), [" << start << ", " << end << ")";
  }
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
