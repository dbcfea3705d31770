#include "color.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "colorunit.h"
#include "platform/abort.h"
#include "platform/terminal.h"

namespace tinct {
namespace {

bool noColorRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

std::array<PaletteEntry, kPaletteSize> buildPalette() {
  std::array<PaletteEntry, kPaletteSize> palette;
  for (std::size_t i = 0; i < kPaletteSize; ++i) {
    const ColorDefinition& c = kPalette[i];
    palette[i] = {c.name,
                  makeStyle(std::vector<int>(
                      c.codes.begin(), c.codes.begin() + static_cast<std::ptrdiff_t>(c.count)))};
  }
  return palette;
}

// Both are made before main, in this order, and never change afterwards: the switch
// first, then the palette, as within one file definitions are initialised top to bottom.
const bool theColorSwitch = decideColorSwitch();
const std::array<PaletteEntry, kPaletteSize> thePalette = buildPalette();

}  // namespace

bool decideColorSwitch() {
  if (noColorRequested()) return false;
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
  return isTerminal(1);
}

bool colorSwitch() {
  return theColorSwitch;
}

const std::array<PaletteEntry, kPaletteSize>& possibleColors() {
  return thePalette;
}

Style makeStyle(std::vector<int> codes) {
  Style style;
  style.open = "\x1b[";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) style.open += ';';
    style.open += std::to_string(codes[i]);
  }
  style.open += 'm';
  style.codes = std::move(codes);
  style.neverColor = noColorRequested();
  return style;
}

std::string_view color::name() const {
  return index < kPaletteSize ? thePalette[index].name : std::string_view();
}

const Style* color::colorObj() const {
  return index < kPaletteSize ? &thePalette[index].style : nullptr;
}

std::pair<color, std::string> newColor(std::string_view colorString) {
  for (std::uint8_t i = 0; i < kPaletteSize; ++i)
    if (color{i}.name() == colorString) return {color{i}, {}};
  std::string err = "Invalid color: ";
  err.append(colorString);
  return {color{}, err};
}

color newColorMust(std::string_view colorString) {
  auto [clr, err] = newColor(colorString);
  if (!err.empty()) panic(err);
  return clr;
}

void applyColor(Units& units, std::size_t start, std::size_t end, color clr) {
  if (start >= end) return;
  if (end > units.inputSize)
    panic("paint range [" + std::to_string(start) + ", " + std::to_string(end) +
          ") lies beyond the " + std::to_string(units.inputSize) + " bytes of the input");
  const std::size_t from = std::max(start, units.begin), to = std::min(end, units.end());
  if (from >= to) return;
  std::fill(units.colors.begin() + static_cast<std::ptrdiff_t>(from - units.begin),
            units.colors.begin() + static_cast<std::ptrdiff_t>(to - units.begin), clr);
}

}  // namespace tinct
