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
