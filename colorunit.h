// The input as character units, and how the units are printed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "color.h"
#include "platform/input.h"

namespace tinct {

class Output;

/// One character of the input and the colour it is printed in. A character is a valid
/// UTF-8 sequence, or one byte that is part of none.
struct colorunit {
  /// The character as it is written: a valid sequence as it stands; a byte of no valid
  /// sequence as the character with its code point, in UTF-8.
  std::string_view ch;
  color clr;

  /// Writes `ch` through the style of `clr`.
  void print(Output& out, bool colorOn) const;
};

/// A whole input with a colour for every byte; a character is printed in the colour of its
/// first byte. The coloured branch holds colours for one window at a time instead (see
/// `paintAndPrint`); this form serves where a whole text is painted at once.
struct Units {
  std::string data;           ///< the bytes as read
  std::vector<color> colors;  ///< colors[i] is the colour of data[i]

  std::size_t size() const { return data.size(); }
};

/// The units of `units` in order, each character once.
void forEachUnit(const Units& units, const std::function<void(const colorunit&)>& unit);

/// The input, mapped where it can be (see `InputFile`); aborts with an "open" or "read"
/// failure.
inline InputFile loadInputFile(const std::string& fileName) {
  return InputFile(fileName);
}

/// Prints every unit in order: the same bytes as `print` on each, written in bulk.
void printUnits(Output& out, const Units& units, bool colorOn);

/// The room one unit's output is given: its opening, its character, the reset, and the
/// slack of copying whole frames. A buffer of n units' room holds n - 1 units at once.
inline constexpr std::size_t kUnitRoom = 32;

/// Prints the characters of `data` that start in [begin, end), `begin` being where one
/// starts, each in the colour of its first byte, `colors[i - begin]`. Each character is
/// told from the bytes as they are read here, within `data`, whatever they held when the
/// patterns read them: a file changed meanwhile changes colours, never the framing or the
/// validity of what is written. Returns where the last character printed ends, which may
/// be a few bytes past `end` but never past `data`.
std::size_t printWindow(Output& out, std::string_view data, std::size_t begin, std::size_t end,
                        const color* colors, bool colorOn);

/// Writes the characters of `bytes` bare, as every unit prints with colour off: valid
/// UTF-8 as it stands, every other byte as the character with its code point.
void printCharacters(Output& out, std::string_view bytes);

/// `printCharacters` over a text that arrives in pieces: a sequence cut by the end of one
/// piece is completed by the next.
class CharacterStream {
 public:
  explicit CharacterStream(Output& out) : out_(out) {}
  void write(std::string_view piece);
  /// The end of the text: what is held of a cut sequence was no character.
  void finish();

 private:
  Output& out_;
  unsigned char held_[4] = {};
  std::size_t heldSize_ = 0;
};

/// The UTF-8 form of the character whose code point is the byte b: how a byte that starts
/// no valid sequence is written. One byte below 0x80, two from there up.
std::string_view characterOf(std::uint8_t b);

}  // namespace tinct
