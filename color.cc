#include "color.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "colorunit.h"
#include "platform/abort.h"
#include "platform/terminal.h"

namespace tinct {
namespace {

// Made before main and never changed afterwards.
const bool theColorSwitch = decideColorSwitch();

}  // namespace

bool decideColorSwitch() {
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor != nullptr && *noColor != '\0') return false;
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
  return isTerminal(1);
}

bool colorSwitch() {
  return theColorSwitch;
}

std::pair<color, std::string> newColor(std::string_view colorString) {
  for (std::uint8_t i = 0; i < kPaletteSize; ++i)
    if (color{i}.name() == colorString) return {color{i}, {}};
  std::string err = "Invalid color: ";
  err.append(colorString);
  return {color{}, err};  // NONE, which the caller does not use: it aborts on the error
}

color newColorMust(std::string_view colorString) {
  auto [clr, err] = newColor(colorString);
  if (!err.empty()) panic(err);
  return clr;
}

namespace {

// The units of [start, end) within the window, as indices into its colours: [i, j), empty
// when none are. An offset beyond the input aborts the run.
bool windowPart(const Units& units, std::size_t start, std::size_t end, std::size_t& i,
                std::size_t& j) {
  if (start >= end) return false;
  if (end > units.inputSize)
    panic("paint range [" + std::to_string(start) + ", " + std::to_string(end) +
          ") lies beyond the " + std::to_string(units.inputSize) + " bytes of the input");
  const std::size_t from = std::max(start, units.begin), to = std::min(end, units.end());
  if (from >= to) return false;
  i = from - units.begin;
  j = to - units.begin;
  return true;
}

}  // namespace

void applyColor(Units& units, std::size_t start, std::size_t end, color clr) {
  std::size_t i = 0, j = 0;
  if (!windowPart(units, start, end, i, j)) return;
  std::fill(units.colors.begin() + static_cast<std::ptrdiff_t>(i),
            units.colors.begin() + static_cast<std::ptrdiff_t>(j), clr);
}

void applyColorWhereFree(Units& units, std::vector<std::uint8_t>& taken, std::size_t start,
                         std::size_t end, color clr) {
  std::size_t i = 0, j = 0;
  if (!windowPart(units, start, end, i, j)) return;
  static_assert(sizeof(color) == 1, "a colour is its palette index");
  auto* colors = reinterpret_cast<unsigned char*>(units.colors.data());
  std::uint8_t* marks = taken.data();
  // Eight units at a time: a byte of all ones where the unit is free, then a blend.
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  const std::uint64_t paint = kOnes * clr.index;
  for (; j - i >= 8; i += 8) {
    std::uint64_t m = 0, c = 0;
    std::memcpy(&m, marks + i, 8);
    std::memcpy(&c, colors + i, 8);
    const std::uint64_t free = (m ^ kOnes) * 0xFF;  // marks are 0 or 1
    c = (c & ~free) | (paint & free);
    std::memcpy(colors + i, &c, 8);
    std::memcpy(marks + i, &kOnes, 8);
  }
  for (; i < j; ++i) {
    if (marks[i] == 0) colors[i] = clr.index;
    marks[i] = 1;
  }
}

}  // namespace tinct
