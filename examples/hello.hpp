// hello.hpp: a greeter that remembers whom it has already welcomed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#define HELLO_VERSION 0x0102
#include "hello_names.hpp"  // the file name is part of the directive

namespace hello {

/* A greeting is built from a pattern such as "Hello, {}!"; the words
   class, template and return are plain text inside this comment. */
inline constexpr std::size_t MAX_GUESTS = 1'024;
inline constexpr char PLACEHOLDER = '{';
inline constexpr std::string_view DEFAULT_PATTERN = "Hello, {}!";
inline constexpr std::string_view BANNER = R"(  \o/  "welcome, and return soon"  \o/  )";

class Greeter {
 public:
  explicit Greeter(std::string_view pattern = DEFAULT_PATTERN) noexcept;
  [[nodiscard]] std::string greet(std::string_view name);
  std::size_t greeted() const noexcept { return seen_.size(); }
  virtual ~Greeter() = default;

 private:
  std::string pattern_;
  std::vector<std::string> seen_;
  double warmth_ = 0.75;
  std::uint32_t flags_ = 0x0Fu;
};

}  // namespace hello
