#include "colorunit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/abort.h"
#include "platform/output.h"
#include "utf8.h"

namespace tinct {
namespace {

// Each byte's character when it starts no valid sequence, built once: the per-byte path
// is then a table lookup.
struct CharacterTable {
  std::array<std::array<char, 2>, 256> bytes;
  std::array<std::uint8_t, 256> length;

  CharacterTable() {
    for (unsigned b = 0; b < 256; ++b) {
      if (b < 0x80) {
        bytes[b] = {static_cast<char>(b), 0};
        length[b] = 1;
      } else {
        bytes[b] = {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
        length[b] = 2;
      }
    }
  }
};

const CharacterTable characters;

// Bytes of a closing's frame copied after a character of several bytes.
constexpr std::size_t kResetRoom = 8;

// Every one-byte unit's whole output, opening, character and reset, for each colour and
// byte, so that printing one is a fixed-size copy and an advance; and each colour's opening
// and closing for the characters of several bytes.
struct FrameTable {
  static constexpr std::size_t kWidth = kUnitRoom;
  struct Frame {
    char bytes[kWidth - 1];
    std::uint8_t length;
  };
  std::array<std::array<Frame, 256>, kPaletteSize> frames;
  std::array<Frame, kPaletteSize> opening;
  std::array<Frame, kPaletteSize> closing;

  explicit FrameTable(bool colorOn) {
    for (std::size_t c = 0; c < kPaletteSize; ++c) {
      const std::string open(colorOn ? possibleColors[c].style.open() : "");
      const std::string close(colorOn ? kReset : "");
      fill(opening[c], open);
      fill(closing[c], close);
      for (unsigned b = 0; b < 256; ++b) {
        std::string frame = open;
        frame += characterOf(static_cast<std::uint8_t>(b));
        frame += close;
        fill(frames[c][b], frame);
      }
    }
  }

  static void fill(Frame& f, const std::string& piece) {
    std::memset(f.bytes, 0, sizeof f.bytes);
    std::memcpy(f.bytes, piece.data(), piece.size());
    f.length = static_cast<std::uint8_t>(piece.size());
  }
};
static_assert(sizeof(FrameTable::Frame) == FrameTable::kWidth);
// A character of several bytes is written as its opening's frame, the character's four
// bytes and kResetRoom bytes of the closing's frame, each copied whole and then advanced
// past: all of it must lie within the one frame's room reserved for the unit, and the
// longest one-byte unit must fit its frame.
static_assert(kReset.size() <= kResetRoom);
static_assert(kLongestOpening + 4 + kResetRoom <= FrameTable::kWidth);
static_assert(kLongestOpening + 2 + kReset.size() <= sizeof(FrameTable::Frame::bytes));

const FrameTable& framesFor(bool colorOn) {
  static const FrameTable on(true), off(false);
  return colorOn ? on : off;
}

}  // namespace

std::string_view characterOf(std::uint8_t b) {
  return std::string_view(characters.bytes[b].data(), characters.length[b]);
}

InputFile loadInputFile(const std::string& fileName) {
  return InputFile(fileName);
}

void loadWindow(Units& units, std::size_t begin, std::size_t end, std::size_t inputSize) {
  units.begin = begin;
  units.inputSize = inputSize;
  units.colors.assign(end - begin, color{});  // NONE, without a lookup by name per window
}

namespace {

// The character at byte i of `data`, read once into `seq` and told by those bytes alone:
// the input may be a mapped file that another program changes while it is printed, so
// neither an earlier check of the text nor a second look at the same bytes can be trusted.
// Returns how many input bytes it takes, 0 when the byte there starts no valid sequence.
inline std::size_t characterAt(const unsigned char* data, std::size_t n, std::size_t i,
                               unsigned char (&seq)[4]) {
  if (n - i >= 4) [[likely]] {
    std::memcpy(seq, data + i, 4);  // one load, where a copy of variable length is a call
    return utf8::sequenceLength(seq, 4);
  }
  for (std::size_t k = 0; k < n - i; ++k) seq[k] = data[i + k];
  return utf8::sequenceLength(seq, n - i);
}

}  // namespace

std::size_t printUnits(Output& out, std::string_view text, const Units& units, bool colorOn) {
  const FrameTable& table = framesFor(colorOn);
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  const std::size_t begin = units.begin, end = std::min(units.end(), n);
  const color* colors = units.colors.data();
  constexpr std::size_t kWidth = FrameTable::kWidth;
  if (out.capacity() < 2 * kWidth) panic("the output buffer cannot hold two whole frames");
  std::size_t i = begin;
  while (i < end) {
    // Whole frames are copied, so each unit needs room for a full one; the buffer is
    // filled to the brim before it is written, so that writes stay large.
    char* p = out.room(2 * kWidth);
    // Every unit is at least a byte long, so this many units fit.
    const std::size_t stop = std::min(end, i + out.space() / kWidth - 1);
    while (i < stop) {
      const std::uint8_t index = colors[i - begin].index;
      const unsigned char b = data[i];
      if (b < 0x80) [[likely]] {
        const auto& frame = table.frames[index][b];
        std::memcpy(p, &frame, kWidth);
        p += frame.length;
        ++i;
        continue;
      }
      unsigned char seq[4] = {};
      const std::size_t width = characterAt(data, n, i, seq);
      if (width == 0) {
        const auto& frame = table.frames[index][seq[0]];
        std::memcpy(p, &frame, kWidth);
        p += frame.length;
        ++i;
        continue;
      }
      const auto& open = table.opening[index];
      const auto& close = table.closing[index];
      std::memcpy(p, &open, kWidth);
      p += open.length;
      std::memcpy(p, seq, sizeof seq);
      p += width;
      std::memcpy(p, &close, kResetRoom);
      p += close.length;
      i += width;
    }
    out.commit(p);
  }
  return i;
}

void CharacterStream::write(std::string_view piece) {
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  std::size_t n = piece.size();
  if (heldSize_ > 0 && n > 0) {
    unsigned char joined[8];
    std::memcpy(joined, held_, heldSize_);
    const std::size_t taken = std::min(n, 4 - heldSize_);
    std::memcpy(joined + heldSize_, p, taken);
    const std::size_t total = heldSize_ + taken;
    const std::size_t len = utf8::sequenceLength(joined, total);
    if (len > 0) {
      out_.write(std::string_view(reinterpret_cast<const char*>(joined), len));
      p += len - heldSize_;
      n -= len - heldSize_;
      heldSize_ = 0;
    } else if (taken == n && utf8::isCutSequence(joined, total)) {
      std::memcpy(held_, joined, total);
      heldSize_ = total;
      return;
    } else {
      // The lead byte starts no sequence, and what followed it, continuation bytes, none
      // either.
      finish();
    }
  }
  for (std::size_t i = 0; i < n;) {
    const std::size_t j = i + utf8::firstInvalid(p + i, n - i);
    out_.write(std::string_view(reinterpret_cast<const char*>(p + i), j - i));
    if (j == n) break;
    if (utf8::isCutSequence(p + j, n - j)) {
      std::memcpy(held_, p + j, n - j);
      heldSize_ = n - j;
      break;
    }
    out_.write(characterOf(p[j]));
    i = j + 1;
  }
}

void CharacterStream::finish() {
  for (std::size_t k = 0; k < heldSize_; ++k) out_.write(characterOf(held_[k]));
  heldSize_ = 0;
}

}  // namespace tinct
