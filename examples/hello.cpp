// hello.cpp: greets every name on the command line, more than once if asked.
#include <cstdlib>
#include <iostream>

#include "hello.hpp"

#if 0
#include <thread>  // grey: the compiler never reads this
#endif

#ifndef HELLO_REPEAT
#define HELLO_REPEAT 2
#endif

namespace {

constexpr auto USAGE = R"(usage: hello NAME...
  Each NAME is greeted; "try" and "catch" in here are only text.
)";

/* Repeats below one make no sense; template and typename mean nothing here. */
template <typename T>
T clamp_repeat(T value) {
  return value < T{1} ? T{1} : value;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::cerr << USAGE;
    return EXIT_FAILURE;
  }
  hello::Greeter greeter{"Hi, {}."};
  const int repeat = clamp_repeat(HELLO_REPEAT);
  for (int i = 1; i < argc; ++i) {
    for (int n = 0; n < repeat; ++n) {
      std::cout << '"' << greeter.greet(argv[i]) << '"' << '\n';
    }
  }
  std::cout << greeter.greeted() << " guests, " << 0.5f * repeat << " cheers\n";
  static_assert(sizeof(U"ab") == 12, "three 32-bit units, counting the terminator");
  return 0;
}
