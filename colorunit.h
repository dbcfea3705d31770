// The input held as one character unit per byte, and how the units are printed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "color.h"

namespace tinct {

class Output;

/// One input byte and the colour it is printed in.
struct colorunit {
  std::uint8_t ch;
  color clr;

  /// Writes the character whose code point is `ch`, in UTF-8, through the style of `clr`.
  void print(Output& out, bool colorOn) const;
};

/// The units of the input. The bytes and their colours are kept side by side rather
/// than as records: the bytes are what the patterns are matched against, and a unit then
/// costs one byte beyond its input byte.
struct Units {
  std::string data;           ///< the bytes as read
  std::vector<color> colors;  ///< colors[i] is the colour of data[i]

  std::size_t size() const { return data.size(); }
  colorunit operator[](std::size_t i) const {
    return {static_cast<std::uint8_t>(data[i]), colors[i]};
  }
};

/// Reads the whole file into units, every one NONE; aborts with an "open" or "read" failure.
Units loadInputFile(const std::string& fileName);

/// Prints every unit in order: the same bytes as `print` on each, written in bulk.
void printUnits(Output& out, const Units& units, bool colorOn);

/// Prints the units in [begin, end) likewise.
void printUnits(Output& out, const Units& units, std::size_t begin, std::size_t end, bool colorOn);

/// Writes the characters of `bytes` bare, as every unit prints with colour off.
void printCharacters(Output& out, std::string_view bytes);

/// The UTF-8 encoding of the code point b: one byte below 0x80, two from there up.
std::string_view characterOf(std::uint8_t b);

}  // namespace tinct
