#include "colorunit.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/output.h"
#include "tests/capture.h"
#include "tests/harness.h"

namespace tinct {
namespace {

TEST(CharacterTest, BytesOfNoSequenceFromHexEightyUpBecomeTwoBytes) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0x00, std::string(1, '\0')}, {0x41, "A"},        {0x0A, "\n"},       {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},           {0xA9, "\xC2\xA9"}, {0xBF, "\xC2\xBF"}, {0xC0, "\xC3\x80"},
      {0xC3, "\xC3\x83"},           {0xFF, "\xC3\xBF"},
  };
  for (const auto& [b, expected] : cases)
    EXPECT_EQ(characterOf(static_cast<std::uint8_t>(b)), expected) << b;
}

TEST(UnitTest, PrintWritesTheCharacterThroughItsColour) {
  colorunit unit{"\xC3\xA9", newColorMust("GREEN")};
  EXPECT_EQ(test::capture([&](Output& out) { unit.print(out, true); }), "\x1b[32m\xC3\xA9\x1b[0m");
  EXPECT_EQ(test::capture([&](Output& out) { unit.print(out, false); }), "\xC3\xA9");
  colorunit newline{"\n", newColorMust("BLUE")};
  EXPECT_EQ(test::capture([&](Output& out) { newline.print(out, true); }), "\x1b[34m\n\x1b[0m");
}

// One unit per character, split exactly as the patterns read the text: a valid sequence
// as it stands, each byte of none as the character with its code point.
TEST(UnitTest, EachCharacterIsFramedOnce) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> written;  // per unit, as it is written
  };
  const std::vector<Case> cases = {
      {"ASCII", "a\n", {"a", "\n"}},
      {"e acute", "caf\xC3\xA9", {"c", "a", "f", "\xC3\xA9"}},
      {"e caron", "\xC4\x9B", {"\xC4\x9B"}},
      {"three bytes", "\xE4\xB8\xAD!", {"\xE4\xB8\xAD", "!"}},
      {"four bytes", "\xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80"}},
      {"U+FFFD in the text", "\xEF\xBF\xBD", {"\xEF\xBF\xBD"}},
      {"a lone Latin-1 byte", "caf\xE9", {"c", "a", "f", "\xC3\xA9"}},
      {"C3 at the end", "a\xC3", {"a", "\xC3\x83"}},
      {"overlong", "\xC0\xAF", {"\xC3\x80", "\xC2\xAF"}},
      {"surrogate", "\xED\xA0\x80", {"\xC3\xAD", "\xC2\xA0", "\xC2\x80"}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {"\xC3\xB4", "\xC2\x90", "\xC2\x80", "\xC2\x80"}},
      {"cut before a character", "\xE4\xB8\xC3\xA9", {"\xC3\xA4", "\xC2\xB8", "\xC3\xA9"}},
  };
  const color green = newColorMust("GREEN");
  for (const auto& c : cases) {
    Units units{c.input, std::vector<color>(c.input.size(), green)};
    std::string on, off;
    for (const std::string& ch : c.written) {
      on += "\x1b[32m" + ch + "\x1b[0m";
      off += ch;
    }
    EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, units, true); }), on) << c.name;
    EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, units, false); }), off) << c.name;
    EXPECT_EQ(test::capture([&](Output& out) { printCharacters(out, c.input); }), off) << c.name;
  }
}

// Random text: ASCII, valid sequences of every length, and bytes of none.
std::string mixedText(std::mt19937& rng, std::size_t size) {
  static const std::vector<std::string> pieces = {"a",
                                                  "Z",
                                                  "\n",
                                                  "\x1b",
                                                  std::string(1, '\0'),
                                                  "\xC3\xA9",
                                                  "\xC4\x9B",
                                                  "\xE4\xB8\xAD",
                                                  "\xF0\x9F\x98\x80",
                                                  "\xE9",
                                                  "\xFF",
                                                  "\x80",
                                                  "\xC3",
                                                  "\xE4\xB8",
                                                  "\xED\xA0\x80",
                                                  "\xC0\xAF",
                                                  "\xF0\x9F"};
  std::string s;
  while (s.size() < size) s += pieces[rng() % pieces.size()];
  return s;
}

// The bulk printer must write exactly what printing unit after unit writes.
TEST(UnitTest, PrintUnitsMatchesPrintingEachUnit) {
  std::mt19937 rng(7);
  for (std::size_t size : {0, 1, 2, 100, 5000, 70000}) {
    for (int kind = 0; kind < 2; ++kind) {
      Units units;
      if (kind == 0) {
        for (std::size_t i = 0; i < size; ++i) units.data += static_cast<char>(rng() % 256);
      } else {
        units.data = mixedText(rng, size);
      }
      for (std::size_t i = 0; i < units.size(); ++i)
        units.colors.push_back(color{static_cast<std::uint8_t>(rng() % kPaletteSize)});
      for (bool colorOn : {true, false}) {
        std::string oneByOne = test::capture([&](Output& out) {
          forEachUnit(units, [&](const colorunit& unit) { unit.print(out, colorOn); });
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
}

// A text that arrives in pieces is written as if it came whole, wherever it is cut.
TEST(UnitTest, StreamedCharactersDoNotDependOnWhereTheTextIsCut) {
  std::mt19937 rng(11);
  for (int round = 0; round < 30; ++round) {
    const std::string text = mixedText(rng, 1 + rng() % 200);
    const std::string whole = test::capture([&](Output& out) { printCharacters(out, text); });
    for (std::size_t piece : {1, 2, 3, 5, 64}) {
      std::string streamed = test::capture([&](Output& out) {
        CharacterStream stream(out);
        for (std::size_t at = 0; at < text.size(); at += piece)
          stream.write(std::string_view(text).substr(at, piece));
        stream.finish();
      });
      EXPECT_EQ(streamed, whole) << "round " << round << " piece " << piece;
    }
  }
}

TEST(UnitTest, RegularFilesAreMappedAndOthersRead) {
  test::TempDir dir;
  std::string bytes("a\0\xC3\xA9\n", 5);
  InputFile mapped(dir.write("in.txt", bytes));
  EXPECT_TRUE(mapped.mapped());
  EXPECT_EQ(mapped.bytes(), bytes);
  EXPECT_FALSE(mapped.shrankBelow(bytes.size()));
  EXPECT_TRUE(mapped.shrankBelow(bytes.size() + 1));
  InputFile empty(dir.write("empty.txt", ""));
  EXPECT_FALSE(empty.mapped());
  EXPECT_EQ(empty.bytes(), "");
  // Reports no size, yet has bytes.
  InputFile proc("/proc/self/status");
  EXPECT_FALSE(proc.mapped());
  EXPECT_NE(proc.bytes().find("Name:"), std::string_view::npos);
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
  for (color c : units.colors) names += c.name().substr(0, 1);
  EXPECT_EQ(names, "NRRNNN");
  applyColor(units, 0, 6, red);
  EXPECT_THROW(applyColor(units, 2, 7, red), test::PanicError);
}

// Buffers far smaller than a frame still get every byte, through the slow path.
TEST(UnitTest, TinyBuffersWriteTheSameBytes) {
  Units units;
  units.data = "a\xE9\n\x1b\xFFz\xE4\xB8\xAD\xC3";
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
