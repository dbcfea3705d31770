// A pattern on the first line and a text after it: the matches tinct would paint.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tinct::fuzz::mustHold(
      tinct::fuzz::checkMatches(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
