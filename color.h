// The palette of eleven colours, the colour switch, and writing text in a colour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tinct {

class Output;
struct Units;

/// The bytes that reset every attribute after a coloured piece.
inline constexpr std::string_view kReset = "\x1b[0m";

/// An ordered list of SGR attribute codes, and how text framed by them is written.
struct Style {
  std::vector<int> codes;
  bool neverColor = false;  ///< fixed when made: set while NO_COLOR is non-empty
  std::string open;         ///< ESC "[" codes joined by ";" "m"

  /// Writes `text` framed by the style's opening and the reset, or bare when colour is off.
  void write(Output& out, std::string_view text, bool colorOn) const;
};

/// Builds a style from its codes, deciding the never-colour flag from the environment now.
Style makeStyle(std::vector<int> codes);

inline constexpr std::size_t kPaletteSize = 11;
inline constexpr std::uint8_t kNoColorIndex = 0xFF;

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

/// Sets `clr` on the units in [start, end); nothing when start is not below end. An offset
/// beyond the units aborts the run.
void applyColor(Units& units, std::size_t start, std::size_t end, color clr);

}  // namespace tinct
