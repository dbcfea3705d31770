#include "colorunit.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/output.h"
#include "tests/capture.h"
#include "tests/harness.h"

namespace tinct {
namespace {

TEST(CharacterTest, BytesFromHexEightyUpBecomeTwoBytes) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0x00, std::string(1, '\0')}, {0x41, "A"},        {0x0A, "\n"},       {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},           {0xA9, "\xC2\xA9"}, {0xBF, "\xC2\xBF"}, {0xC0, "\xC3\x80"},
      {0xC3, "\xC3\x83"},           {0xFF, "\xC3\xBF"},
  };
  for (const auto& [b, expected] : cases)
    EXPECT_EQ(characterOf(static_cast<std::uint8_t>(b)), expected) << b;
}

TEST(UnitTest, PrintWritesTheCharacterThroughItsColour) {
  colorunit unit{0xE9, newColorMust("GREEN")};
  EXPECT_EQ(test::capture([&](Output& out) { unit.print(out, true); }), "\x1b[32m\xC3\xA9\x1b[0m");
  EXPECT_EQ(test::capture([&](Output& out) { unit.print(out, false); }), "\xC3\xA9");
  colorunit newline{'\n', newColorMust("BLUE")};
  EXPECT_EQ(test::capture([&](Output& out) { newline.print(out, true); }), "\x1b[34m\n\x1b[0m");
}

// The bulk printer must write exactly what printing unit after unit writes.
TEST(UnitTest, PrintUnitsMatchesPrintingEachUnit) {
  std::mt19937 rng(7);
  for (std::size_t size : {0, 1, 2, 100, 5000, 70000}) {
    Units units;
    for (std::size_t i = 0; i < size; ++i) {
      units.data += static_cast<char>(rng() % 256);
      units.colors.push_back(color{static_cast<std::uint8_t>(rng() % kPaletteSize)});
    }
    for (bool colorOn : {true, false}) {
      std::string oneByOne = test::capture([&](Output& out) {
        for (std::size_t i = 0; i < units.size(); ++i) units[i].print(out, colorOn);
      });
      // A small buffer makes the bulk printer cross many flushes.
      EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, units, colorOn); }, 1024),
                oneByOne)
          << size << " " << colorOn;
      if (!colorOn) {
        EXPECT_EQ(test::capture([&](Output& out) { printCharacters(out, units.data); }, 1024),
                  oneByOne);
      }
    }
  }
}

TEST(UnitTest, LoadingGivesOneNoneUnitPerByte) {
  test::TempDir dir;
  std::string bytes("a\0\xC3\xA9\n", 5);
  std::string path = dir.write("in.txt", bytes);
  Units units = loadInputFile(path);
  EXPECT_EQ(units.data, bytes);
  ASSERT_EQ(units.colors.size(), bytes.size());
  for (color c : units.colors) EXPECT_EQ(c.name(), "NONE");
  EXPECT_EQ(loadInputFile(dir.write("empty.txt", "")).size(), 0u);
}

TEST(ApplyColorTest, PaintsTheHalfOpenRangeAndRefusesOffsetsBeyond) {
  test::CatchPanics catching;
  Units units;
  units.data = "abcdef";
  units.colors.assign(6, newColorMust("NONE"));
  color red = newColorMust("RED");
  applyColor(units, 1, 3, red);
  applyColor(units, 4, 4, red);  // empty: nothing
  applyColor(units, 5, 2, red);  // start above end: nothing
  std::string names;
  for (std::size_t i = 0; i < units.size(); ++i) names += units[i].clr.name().substr(0, 1);
  EXPECT_EQ(names, "NRRNNN");
  applyColor(units, 0, 6, red);
  EXPECT_THROW(applyColor(units, 2, 7, red), test::PanicError);
}

}  // namespace
}  // namespace tinct

namespace tinct {
namespace {

// Buffers far smaller than a frame still get every byte, through the slow path.
TEST(UnitTest, TinyBuffersWriteTheSameBytes) {
  Units units;
  units.data = "a\xE9\n\x1b\xFFz";
  for (std::size_t i = 0; i < units.size(); ++i)
    units.colors.push_back(color{static_cast<std::uint8_t>(i % kPaletteSize)});
  for (bool colorOn : {true, false}) {
    std::string expected = test::capture([&](Output& out) { printUnits(out, units, colorOn); });
    for (std::size_t capacity : {1, 2, 15, 16, 17, 31, 32, 63, 64, 65}) {
      EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, units, colorOn); }, capacity),
                expected)
          << capacity;
      if (!colorOn) {
        EXPECT_EQ(test::capture([&](Output& out) { printCharacters(out, units.data); }, capacity),
                  expected)
            << capacity;
      }
    }
  }
}

}  // namespace
}  // namespace tinct
