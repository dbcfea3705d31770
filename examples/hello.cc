// hello.cc: how a Greeter fills in its pattern.
#include "hello.hpp"

#include <algorithm>

namespace hello {

Greeter::Greeter(std::string_view pattern) noexcept : pattern_(pattern) {}

std::string Greeter::greet(std::string_view name) {
  /* Only the first placeholder is replaced, so a "{}" inside the name
     survives; while, if and return are just words in here. */
  std::string out = pattern_;
  if (auto at = out.find("{}"); at != std::string::npos) {
    out.replace(at, 2, name);
  }
  const bool again = std::find(seen_.begin(), seen_.end(), name) != seen_.end();
  if (again) {
    out += R"x( (welcome back, "old" friend))x";
  } else if (seen_.size() < MAX_GUESTS) {
    seen_.emplace_back(name);
  }
  if (!name.empty() && name.back() == '!') {
    warmth_ *= 1.5e0;  // loud names warm the room
    flags_ |= 1u << 3;
  }
  return out;
}

const char* const kFilter = "*DeathTest:*DeathTest/*";  // not a comment

}  // namespace hello
