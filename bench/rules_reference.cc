// The reference bench/rules_memory.sh holds tinct against: the rules of a rule file matched
// over the input one at a time, each compiled with RE2's default memory and destroyed after
// its pass, so that only one rule's caches are ever alive. Built by that script.
//
// Usage: rules_reference RULES INPUT      prints the number of matches found
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/abort.h"
#include "platform/regex.h"
#include "platform/yaml.h"

namespace {

std::string slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) tinct::panic(std::string("cannot open ") + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: rules_reference RULES INPUT\n", stderr);
    return 2;
  }
  std::vector<tinct::yaml::Entry> entries;
  if (std::string err = tinct::yaml::decodeEntries(slurp(argv[1]), entries); !err.empty())
    tinct::panic(err);
  const std::string input = slurp(argv[2]);
  const tinct::Subject subject(input);
  std::size_t matches = 0, covered = 0;
  // Last entry first, as tinct matches them.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    tinct::Pattern pattern;
    if (std::string err = tinct::compilePattern(it->key.text, pattern); !err.empty())
      tinct::panic(err);
    tinct::Matcher m(pattern, subject);
    for (std::size_t s, e; m.next(s, e); ++matches) covered += e - s;
  }
  std::printf("%zu matches covering %zu bytes\n", matches, covered);
  return 0;
}
