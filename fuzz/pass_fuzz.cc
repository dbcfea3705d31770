// Rules and a text through the whole pass, painted and printed, then read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tinct::fuzz::mustHold(
      tinct::fuzz::checkPass(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
