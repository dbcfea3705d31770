// Rule-file text, loaded as tinct loads a rule file: rules or one report, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tinct::fuzz::mustHold(
      tinct::fuzz::checkConfig(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
