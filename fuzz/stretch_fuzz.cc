// A pattern and a text searched a stretch at a time, against the search of the whole rest.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tinct::fuzz::mustHold(
      tinct::fuzz::checkStretches(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
