// How a report shows what it quotes: nothing in it acts on a terminal or starts a line.
#include "platform/abort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tinct {
namespace {

TEST(AbortTest, ReportsShowControlsEscapedAndEverythingElseAsItIs) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain text, caf\xC3\xA9 and a back\\slash", "plain text, caf\xC3\xA9 and a back\\slash"},
      {"a\nb\tc\rd", "a\\nb\\tc\\x0dd"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"C1 \xC2\x9B and NBSP \xC2\xA0", "C1 \\xc2\\x9b and NBSP \xC2\xA0"},
      {"not UTF-8 \xE9 \xC3", "not UTF-8 \\xe9 \\xc3"},
      {"override \xE2\x80\xAE and isolate \xE2\x81\xA6",
       "override \\xe2\\x80\\xae and isolate "
       "\\xe2\\x81\\xa6"},
      {"marks that reorder nothing: \xE2\x80\x8E \xE2\x80\xA9",
       "marks that reorder nothing: "
       "\xE2\x80\x8E \xE2\x80\xA9"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(shownInReport(text), shown) << text;
  // What is shown once is shown the same again: a text built from escaped pieces is safe
  // to hand to a report of several lines.
  for (const auto& [text, shown] : cases) EXPECT_EQ(shownInReport(shown), shown) << text;
}

}  // namespace
}  // namespace tinct
