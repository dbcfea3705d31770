// The input as character units, window by window, and how the units are printed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "color.h"
#include "platform/input.h"

namespace tinct {

class Output;

/// The character units of one window of the input: the colour of every byte in
/// [begin, end()). A character is a valid UTF-8 sequence, or one byte that is part of none,
/// and it is printed in the colour of its first byte. Painting a whole text at once is one
/// window that covers it.
struct Units {
  std::size_t begin = 0;      ///< input offset of the window's first byte
  std::vector<color> colors;  ///< colors[i - begin] is the colour of input byte i
  std::size_t inputSize = 0;  ///< bytes in the whole input: no colour may be set beyond it

  std::size_t end() const { return begin + colors.size(); }
};

/// Units for the window [begin, end) of an input of `inputSize` bytes, every one `NONE`;
/// the units' storage is kept from one window to the next.
void loadWindow(Units& units, std::size_t begin, std::size_t end, std::size_t inputSize);

/// The input's bytes for the coloured pass (its `data`), mapped where they can be (see
/// `InputFile`); aborts with an "open" or "read" failure. Its units are not made here but
/// window by window, by `loadWindow`, so that the colours of only one window are held.
InputFile loadInputFile(const std::string& fileName);

/// The room one unit's output is given: its opening, its character, the reset, and the
/// slack of copying whole frames. A buffer of n units' room holds n - 1 units at once, and
/// printing needs a buffer of at least two.
inline constexpr std::size_t kUnitRoom = 32;

/// Prints the characters of `data` that start in the window of `units`, the window
/// beginning where one does, each in the colour of its first byte. Each character is told
/// from the bytes as they are read here, within `data`, whatever they held when the
/// patterns read them: a file changed meanwhile changes colours, never the framing or the
/// validity of what is written. Returns where the last character printed ends, which may
/// be a few bytes past the window but never past `data`.
std::size_t printUnits(Output& out, std::string_view data, const Units& units, bool colorOn);

/// The characters of a text that arrives in pieces, written bare, as every unit prints
/// with colour off: valid UTF-8 as it stands, every other byte as the character with its
/// code point; a sequence cut by the end of one piece is completed by the next.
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
