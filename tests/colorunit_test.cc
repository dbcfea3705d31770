#include "colorunit.h"

#include <gtest/gtest.h>

#include <random>

#include "fuzz/checks.h"
#include "platform/output.h"
#include "tests/capture.h"
#include "tests/harness.h"
#include "tests/paint.h"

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
  const std::string text = "\xC3\xA9\n";
  Units units = test::unitsOf(text, newColorMust("GREEN"));
  units.colors[2] = newColorMust("BLUE");
  EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, text, units, true); }),
            "\x1b[32m\xC3\xA9\x1b[0m\x1b[34m\n\x1b[0m");
  EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, text, units, false); }), text);
}

// The text through a character stream, `piece` bytes at a time.
std::string streamed(std::string_view text, std::size_t piece, std::size_t capacity = 4096) {
  return test::capture(
      [&](Output& out) {
        CharacterStream stream(out);
        for (std::size_t at = 0; at < text.size(); at += piece)
          stream.write(text.substr(at, piece));
        stream.finish();
      },
      capacity);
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
    const Units units = test::unitsOf(c.input, green);
    std::string on, off;
    for (const std::string& ch : c.written) {
      on += "\x1b[32m" + ch + "\x1b[0m";
      off += ch;
    }
    EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, c.input, units, true); }), on)
        << c.name;
    EXPECT_EQ(test::capture([&](Output& out) { printUnits(out, c.input, units, false); }), off)
        << c.name;
    EXPECT_EQ(streamed(c.input, c.input.size()), off) << c.name;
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

// Whatever the text, the colours and the buffer, the output reads back, frame by frame
// against a decoder written apart from tinct's, as the input's characters in their
// colours; with colour off it is what the character stream writes.
TEST(UnitTest, PrintedUnitsReadBackAsTheTextInItsColours) {
  std::mt19937 rng(7);
  for (std::size_t size : {0, 1, 2, 100, 5000, 70000}) {
    for (int kind = 0; kind < 2; ++kind) {
      std::string text;
      if (kind == 0) {
        for (std::size_t i = 0; i < size; ++i) text += static_cast<char>(rng() % 256);
      } else {
        text = mixedText(rng, size);
      }
      Units units = test::unitsOf(text, newColorMust("NONE"));
      for (color& c : units.colors) c = color{static_cast<std::uint8_t>(rng() % kPaletteSize)};
      for (bool colorOn : {true, false}) {
        // A small buffer makes the printer cross many flushes.
        const std::string out =
            test::capture([&](Output& o) { printUnits(o, text, units, colorOn); }, 1024);
        EXPECT_EQ(fuzz::readBack(out, text, units, colorOn), "") << size << " " << colorOn;
        if (!colorOn) {
          EXPECT_EQ(streamed(text, 1 << 16, 1024), out);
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
    const Units units = test::unitsOf(text, newColorMust("NONE"));
    const std::string whole =
        test::capture([&](Output& out) { printUnits(out, text, units, false); });
    for (std::size_t piece : {1, 2, 3, 5, 64})
      EXPECT_EQ(streamed(text, piece), whole) << "round " << round << " piece " << piece;
  }
}

// From the least buffer the printer takes, two frames' room, up past the length of a few
// frames, the buffer's end falls at every offset within a frame: the bytes are the same.
// A buffer that cannot hold two whole frames is refused.
TEST(UnitTest, EveryBufferFromTwoFramesWritesTheSameBytes) {
  const std::string text = "a\xE9\n\x1b\xFFz\xE4\xB8\xAD\xC3";
  Units units = test::unitsOf(text, newColorMust("NONE"));
  for (std::size_t i = 0; i < text.size(); ++i)
    units.colors[i] = color{static_cast<std::uint8_t>(i % kPaletteSize)};
  for (bool colorOn : {true, false}) {
    std::string expected =
        test::capture([&](Output& out) { printUnits(out, text, units, colorOn); });
    for (std::size_t capacity = 2 * kUnitRoom; capacity <= 5 * kUnitRoom; ++capacity) {
      EXPECT_EQ(
          test::capture([&](Output& out) { printUnits(out, text, units, colorOn); }, capacity),
          expected)
          << capacity;
      if (!colorOn) {
        EXPECT_EQ(streamed(text, 3, capacity), expected) << capacity;
      }
    }
  }
  test::CatchPanics catching;
  EXPECT_THROW(
      test::capture([&](Output& out) { printUnits(out, text, units, true); }, 2 * kUnitRoom - 1),
      test::PanicError);
}

}  // namespace
}  // namespace tinct
