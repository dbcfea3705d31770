// The palette of eleven colours, the colour switch, and a colour painted onto units.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tinct {

struct Units;

/// The bytes that reset every attribute after a coloured piece.
inline constexpr std::string_view kReset = "\x1b[0m";

/// An ordered list of SGR attribute codes: a character in the style is written framed by
/// `open` and `kReset`, or bare when colour is off or the style never colours.
struct Style {
  std::vector<int> codes;
  bool neverColor = false;  ///< fixed when made: set while NO_COLOR is non-empty
  std::string open;         ///< ESC "[" codes joined by ";" "m"
};

/// Builds a style from its codes, deciding the never-colour flag from the environment now.
Style makeStyle(std::vector<int> codes);

inline constexpr std::size_t kPaletteSize = 11;
inline constexpr std::uint8_t kNoColorIndex = 0xFF;

/// A palette colour as it is defined: its name and its SGR codes.
struct ColorDefinition {
  std::string_view name;
  std::array<int, 5> codes;
  std::size_t count;  ///< codes used
};

/// The palette's definitions, in palette order.
inline constexpr std::array<ColorDefinition, kPaletteSize> kPalette = {{
    {"BLACK", {30}, 1},
    {"RED", {31}, 1},
    {"GREEN", {32}, 1},
    {"YELLOW", {33}, 1},
    {"BLUE", {34}, 1},
    {"MAGENTA", {38, 2, 254, 141, 255}, 5},
    {"CYAN", {36}, 1},
    {"WHITE", {37}, 1},
    {"GRAY", {37, 2}, 2},
    {"ORANGE", {38, 2, 255, 153, 28}, 5},
    {"NONE", {}, 0},
}};

/// Bytes of the opening sequence ESC "[" codes joined by ";" "m" of `c`.
constexpr std::size_t openingLength(const ColorDefinition& c) {
  std::size_t n = 3 + (c.count > 0 ? c.count - 1 : 0);
  for (std::size_t i = 0; i < c.count; ++i)
    for (int v = c.codes[i]; ++n, v >= 10; v /= 10) {
    }
  return n;
}

/// The longest opening of the palette, for printers that reserve room for whole frames.
inline constexpr std::size_t kLongestOpening = [] {
  std::size_t longest = 0;
  for (const ColorDefinition& c : kPalette) longest = std::max(longest, openingLength(c));
  return longest;
}();
static_assert(openingLength({"", {38, 2, 255, 255, 255}, 5}) == 19);

/// A palette colour. It is a one-byte handle, so that a unit per input byte stays small;
/// its name and style live once, in the palette.
struct color {
  std::uint8_t index = kNoColorIndex;

  /// The palette name, empty for the empty colour.
  std::string_view name() const;
  /// The palette's style, shared by every copy; null for the empty colour.
  const Style* colorObj() const;

  friend bool operator==(color, color) = default;
};

/// One palette entry; `possibleColors()[i]` is the colour with index i.
struct PaletteEntry {
  std::string_view name;
  Style style;
};

/// The palette, filled before `main` runs, in this order: BLACK RED GREEN YELLOW BLUE
/// MAGENTA CYAN WHITE GRAY ORANGE NONE.
const std::array<PaletteEntry, kPaletteSize>& possibleColors();

/// The colour switch, decided before `main` runs from NO_COLOR, TERM and whether
/// standard output is a terminal.
bool colorSwitch();

/// Decides the colour switch from the environment and the terminal check on descriptor 1.
bool decideColorSwitch();

/// The palette entry named exactly `colorString`, or the empty colour and
/// "Invalid color: " followed by the name.
std::pair<color, std::string> newColor(std::string_view colorString);

/// `newColor`, aborting the run on its error.
color newColorMust(std::string_view colorString);

/// Sets `clr` on the units of input bytes [start, end) that lie in the window of `units`;
/// nothing when start is not below end. An offset beyond the input aborts the run.
void applyColor(Units& units, std::size_t start, std::size_t end, color clr);

}  // namespace tinct
