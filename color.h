// The palette of eleven colours, the colour switch, and a colour painted onto units.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tinct {

struct Units;

/// The bytes that reset every attribute after a coloured piece.
inline constexpr std::string_view kReset = "\x1b[0m";

/// A terminal style: an ordered list of SGR attribute codes, kept as the opening sequence
/// they make, ESC "[" the codes joined by ";" "m", built when the program is compiled. A
/// character in the style is written framed by `open()` and `kReset`, or bare when colour
/// is off.
class Style {
 public:
  constexpr Style(std::initializer_list<int> codes) {
    put('\x1b');
    put('[');
    bool first = true;
    for (int code : codes) {
      if (!first) put(';');
      first = false;
      char digits[12] = {};
      std::size_t n = 0;
      for (int v = code; n == 0 || v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
      while (n > 0) put(digits[--n]);
    }
    put('m');
  }
  constexpr std::string_view open() const { return {bytes_.data(), size_}; }

 private:
  // Longer than any opening a palette colour can have; a longer one fails the build.
  static constexpr std::size_t kRoom = 24;
  constexpr void put(char c) {
    if (size_ == kRoom) throw "an SGR opening longer than a style holds";
    bytes_[size_++] = c;
  }
  std::array<char, kRoom> bytes_{};
  std::size_t size_ = 0;
};
static_assert(Style{38, 2, 255, 255, 255}.open() == "\x1b[38;2;255;255;255m");
static_assert(Style{}.open() == "\x1b[m");

/// One palette entry: a colour's name and its style.
struct PaletteEntry {
  std::string_view name;
  Style style;
};

inline constexpr std::size_t kPaletteSize = 11;

/// The palette, a table from colour name to style, in this order. It is made when the
/// program is compiled, so it exists before `main` runs and never changes; a colour is an
/// index into it.
inline constexpr std::array<PaletteEntry, kPaletteSize> possibleColors = {{
    {"BLACK", {30}},
    {"RED", {31}},
    {"GREEN", {32}},
    {"YELLOW", {33}},
    {"BLUE", {34}},
    {"MAGENTA", {38, 2, 254, 141, 255}},
    {"CYAN", {36}},
    {"WHITE", {37}},
    {"GRAY", {37, 2}},
    {"ORANGE", {38, 2, 255, 153, 28}},
    {"NONE", {}},
}};

/// The index of `NONE`, the colour of every byte no rule covers.
inline constexpr std::uint8_t kNoneIndex = [] {
  std::uint8_t i = 0;
  while (possibleColors[i].name != "NONE") ++i;
  return i;
}();

/// The longest opening of the palette, for printers that reserve room for whole frames.
inline constexpr std::size_t kLongestOpening = [] {
  std::size_t longest = 0;
  for (const PaletteEntry& c : possibleColors) longest = std::max(longest, c.style.open().size());
  return longest;
}();

/// A palette colour, the record of a name and a style. It is a one-byte handle, so that a
/// unit per input byte stays small: its name and style live once, in the palette. A colour
/// that is never set is `NONE`.
struct color {
  std::uint8_t index = kNoneIndex;

  /// The palette name.
  std::string_view name() const { return possibleColors[index].name; }
  /// The palette's style, shared by every copy.
  const Style& colorObj() const { return possibleColors[index].style; }

  friend bool operator==(color, color) = default;
};

/// The colour switch, decided before `main` runs from NO_COLOR, TERM and whether
/// standard output is a terminal.
bool colorSwitch();

/// Decides the colour switch from the environment and the terminal check on descriptor 1.
bool decideColorSwitch();

/// The palette entry named exactly `colorString`, or `NONE` with the error
/// "Invalid color: " followed by the name.
std::pair<color, std::string> newColor(std::string_view colorString);

/// `newColor`, aborting the run on its error.
color newColorMust(std::string_view colorString);

/// Sets `clr` on the units of input bytes [start, end) that lie in the window of `units`;
/// nothing when start is not below end. An offset beyond the input aborts the run.
void applyColor(Units& units, std::size_t start, std::size_t end, color clr);

/// `applyColor` on only the units whose byte `taken` (one flag per unit of the window)
/// does not mark, marking them: painted in file order, the first rule to reach a byte
/// keeps it.
void applyColorWhereFree(Units& units, std::vector<std::uint8_t>& taken, std::size_t start,
                         std::size_t end, color clr);

}  // namespace tinct
