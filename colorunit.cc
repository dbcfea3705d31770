#include "colorunit.h"

#include <array>
#include <cstring>

#include "platform/fs.h"
#include "platform/output.h"

namespace tinct {
namespace {

// Each byte's character, built once: the per-byte path is then a table lookup.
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

// Every unit's whole output, opening, character and reset, for each colour and byte:
// printing a unit is one fixed-size copy and an advance.
struct FrameTable {
  static constexpr std::size_t kWidth = 32;
  struct Frame {
    char bytes[kWidth - 1];
    std::uint8_t length;
  };
  std::array<std::array<Frame, 256>, kPaletteSize> frames;

  explicit FrameTable(bool colorOn) {
    for (std::size_t c = 0; c < kPaletteSize; ++c) {
      const Style& style = possibleColors()[c].style;
      for (unsigned b = 0; b < 256; ++b) {
        std::string piece;
        bool framed = colorOn && !style.neverColor;
        if (framed) piece += style.open;
        piece += characterOf(static_cast<std::uint8_t>(b));
        if (framed) piece += kReset;
        Frame& f = frames[c][b];
        std::memset(f.bytes, 0, sizeof f.bytes);
        std::memcpy(f.bytes, piece.data(), piece.size());
        f.length = static_cast<std::uint8_t>(piece.size());
      }
    }
  }
};
static_assert(sizeof(FrameTable::Frame) == FrameTable::kWidth);

const FrameTable& framesFor(bool colorOn) {
  static const FrameTable on(true), off(false);
  return colorOn ? on : off;
}

}  // namespace

std::string_view characterOf(std::uint8_t b) {
  return std::string_view(characters.bytes[b].data(), characters.length[b]);
}

void colorunit::print(Output& out, bool colorOn) const {
  clr.colorObj()->write(out, characterOf(ch), colorOn);
}

Units loadInputFile(const std::string& fileName) {
  Units units;
  units.data = readWholeFile(fileName);
  units.colors.assign(units.data.size(), newColorMust("NONE"));
  return units;
}

void printUnits(Output& out, const Units& units, bool colorOn) {
  printUnits(out, units, 0, units.size(), colorOn);
}

void printUnits(Output& out, const Units& units, std::size_t begin, std::size_t end, bool colorOn) {
  const auto& frames = framesFor(colorOn).frames;
  const auto* data = reinterpret_cast<const unsigned char*>(units.data.data());
  const color* colors = units.colors.data();
  constexpr std::size_t kWidth = FrameTable::kWidth;
  if (out.capacity() < 2 * kWidth) {
    // Too small a buffer for whole frames: unit by unit, the same bytes.
    for (std::size_t i = begin; i < end; ++i) units[i].print(out, colorOn);
    return;
  }
  for (std::size_t i = begin; i < end;) {
    // Whole frames are copied, so each unit needs room for a full one; the buffer is
    // filled to the brim before it is written, so that writes stay large.
    char* p = out.room(2 * kWidth);
    std::size_t stop = std::min(end, i + out.space() / kWidth - 1);
    for (; i < stop; ++i) {
      const auto& f = frames[colors[i].index][data[i]];
      std::memcpy(p, f.bytes, kWidth);
      p += f.length;
    }
    out.commit(p);
  }
}

void printCharacters(Output& out, std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  constexpr std::size_t kStep = 16;
  if (out.capacity() < 4 * kStep) {
    for (std::size_t i = 0; i < n; ++i) out.write(characterOf(data[i]));
    return;
  }
  for (std::size_t i = 0; i < n;) {
    char* p = out.room(4 * kStep);
    // Each byte takes at most two, and the step copies sixteen at once.
    std::size_t stop = std::min(n, i + (out.space() - kStep) / 2);
    while (i < stop) {
      // Text is mostly ASCII, which is its own encoding: copy it sixteen bytes at a time.
      if (i + kStep <= stop) {
        std::uint64_t a, b;
        std::memcpy(&a, data + i, 8);
        std::memcpy(&b, data + i + 8, 8);
        if (((a | b) & 0x8080808080808080ULL) == 0) {
          std::memcpy(p, data + i, kStep);
          p += kStep;
          i += kStep;
          continue;
        }
      }
      std::memcpy(p, characters.bytes[data[i]].data(), 2);
      p += characters.length[data[i]];
      ++i;
    }
    out.commit(p);
  }
}

}  // namespace tinct
