// The fuzzers' finds and seeds, replayed through the checks the fuzzers apply to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/checks.h"
#include "tests/paint.h"

namespace tinct::fuzz {
namespace {

using Check = Finding (*)(std::string_view);

TEST(FuzzRegressionTest, KeptFindsHoldEveryCheck) {
  struct Case {
    const char* name;
    Check check;
    std::string input;
  };
  // Minimised from what the fuzzers found.
  const std::vector<Case> cases = {
      // A byte-wise match over the rest of the U+FFFD put in for a byte that is not UTF-8
      // covers no input byte, and came out as empty matches where the previous one ended.
      {"byte-wise matches inside one replaced byte", checkMatches, "\\C\n\xFF"},
      // The same, followed by a real match at that offset.
      {"byte-wise match before a boundary", checkMatches, "\\C\\b\n\xA0z"},
      // A byte-wise match that ends within a replaced byte has reached that byte, so an
      // empty match after the replacement is right where the match ended.
      {"empty match after a byte-wise match into a replaced byte", checkMatches, "x\\C|\nx\xC3"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.check(c.input), "") << c.name;
}

TEST(FuzzRegressionTest, SeedsHoldEveryCheck) {
  namespace fs = std::filesystem;
  struct Fuzzer {
    const char* name;
    Check check;
  };
  const std::vector<Fuzzer> fuzzers = {{"config", checkConfig},
                                       {"matcher", checkMatches},
                                       {"pass", checkPass},
                                       {"stretch", checkStretches}};
  for (const auto& f : fuzzers) {
    std::size_t seeds = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(TINCT_SOURCE_DIR) / "fuzz" / "seeds" / f.name)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(f.check(input), "") << entry.path().string();
      ++seeds;
    }
    EXPECT_GE(seeds, 3u) << f.name;
  }
}

// The checks must be able to fail: a wrong expectation is caught.
TEST(FuzzRegressionTest, ChecksCatchWhatTheyLookFor) {
  const std::string text = "a\xE9";
  Units units = test::unitsOf(text, newColorMust("NONE"));
  units.colors[0] = newColorMust("RED");
  const std::string good = rendered(64, [&](Output& o) { printUnits(o, text, units, true); });
  ASSERT_EQ(readBack(good, text, units, true), "");
  struct Mutation {
    const char* name;
    std::function<void(std::string&, Units&, std::string&)> apply;
  };
  const std::vector<Mutation> mutations = {
      {"another colour",
       [](std::string&, Units& u, std::string&) { u.colors[0] = newColorMust("BLUE"); }},
      {"another byte", [](std::string& t, Units&, std::string&) { t[1] = 'b'; }},
      {"a byte more", [](std::string&, Units&, std::string& out) { out += 'x'; }},
      {"no final reset",
       [](std::string&, Units&, std::string& out) { out.resize(out.size() - kReset.size()); }},
  };
  for (const auto& m : mutations) {
    std::string t = text;
    Units u = units;
    std::string out = good;
    m.apply(t, u, out);
    EXPECT_NE(readBack(out, t, u, true), "") << m.name;
  }

  const std::vector<std::pair<std::string, std::vector<std::size_t>>> starts = {
      {"a\xC3\xA9z", {0, 1, 3, 4}},
      {"\xC0\xAF", {0, 1, 2}},                     // overlong
      {"\xED\xA0\x80", {0, 1, 2, 3}},              // surrogate
      {"\xF4\x90\x80\x80", {0, 1, 2, 3, 4}},       // above U+10FFFF
      {"\xF0\x9F\x98\x80\xE2\x82", {0, 4, 5, 6}},  // whole, then cut short
  };
  for (const auto& [bytes, expected] : starts) {
    std::vector<bool> marks = characterStarts(bytes);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < marks.size(); ++i)
      if (marks[i]) found.push_back(i);
    EXPECT_EQ(found, expected);
  }
}

}  // namespace
}  // namespace tinct::fuzz
