#include "config.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "main.h"
#include "platform/abort.h"
#include "platform/regex.h"
#include "platform/yaml.h"
#include "tests/harness.h"
#include "tests/paint.h"
#include "tunables.h"

namespace tinct {
namespace {

using Rules = std::vector<std::pair<std::string, std::string>>;  // pattern, colour; file order

struct LoadCase {
  const char* name;
  std::string text;
  Rules rules;          // expected when `failure` is empty
  std::string failure;  // the failure text, with F for the rule file's path
};

// Loads `text` as a rule file; the rules come back in file order, bottom of the stack first.
std::pair<Rules, std::string> load(const test::TempDir& dir, const std::string& text) {
  std::string path = dir.write("config/x.conf", text);
  test::CatchPanics catching;
  try {
    const auto stack = loadConfig(path).first;  // its error is always empty: failures abort
    Rules rules;
    for (const regColor& rule : stack.elements)
      rules.emplace_back(rule.re.source(), std::string(rule.clr.name()));
    return {rules, ""};
  } catch (const test::PanicError& e) {
    std::string_view what = e.what();
    std::string failure;
    for (std::size_t at; (at = what.find(path)) != std::string_view::npos;) {
      failure.append(what.substr(0, at)).append("F");
      what.remove_prefix(at + path.size());
    }
    failure.append(what);
    return {{}, failure};
  }
}

TEST(LoadConfigTest, RuleFilesGiveTheirRulesInOrderOrTheFirstFault) {
  const std::vector<LoadCase> cases = {
      {"block mapping",
       "'\"[^\"]*\"': GREEN\n'\\w+': BLUE\n",
       {{"\"[^\"]*\"", "GREEN"}, {"\\w+", "BLUE"}}},
      {"flow mapping", "{a: RED, 'b+': \"CYAN\"}", {{"a", "RED"}, {"b+", "CYAN"}}},
      {"every colour quoted or not",
       "a: BLACK\nb: 'NONE'\nc: \"GRAY\"\nd: !!str ORANGE\n",
       {{"a", "BLACK"}, {"b", "NONE"}, {"c", "GRAY"}, {"d", "ORANGE"}}},
      {"duplicates kept", "a: RED\na: BLUE\n", {{"a", "RED"}, {"a", "BLUE"}}},
      {"list of key and value",
       "- key: '\"[^\"]*\"'\n  value: GREEN\n- {value: BLUE, key: '\\w+', x: 1}\n",
       {{"\"[^\"]*\"", "GREEN"}, {"\\w+", "BLUE"}}},
      {"later key in an item counts", "- {key: a, key: b, value: RED}\n", {{"b", "RED"}}},
      {"empty file", "", {}},
      {"comments only", "# nothing\n  # here\n", {}},
      {"null document", "~\n", {}},
      {"second document unused", "a: RED\n---\nb: BLUE\n", {{"a", "RED"}}},
      {"dates and quoted numbers are text",
       "2001-12-14: RED\n'42': BLUE\n",
       {{"2001-12-14", "RED"}, {"42", "BLUE"}}},
      {"alias as value", "a: &c RED\nb: *c\n", {{"a", "RED"}, {"b", "RED"}}},
      {"mixed-case colour", "a: Red\n", {}, "Invalid color: Red"},
      {"empty colour", "a: ''\n", {}, "Invalid color: "},
      {"integer key",
       "42: RED\n",
       {},
       "type mismatch: pattern on line 1 of F is an integer (42), not text"},
      {"boolean key before a later fault",
       "yes: RED\n'(': Nope\n",
       {},
       "type mismatch: pattern on line 1 of F is a boolean (yes), not text"},
      {"null key", "~: RED\n", {}, "type mismatch: pattern on line 1 of F is null (~), not text"},
      {"first fault in file order", "a: RED\nb: Blue\n'(': RED\n", {}, "Invalid color: Blue"},
      {"pattern before colour", "'(': Nope\n", {}, "invalid pattern `(`: missing ): ("},
      {"null value after the pattern",
       "a: ~\n",
       {},
       "type mismatch: colour on line 1 of F is null (~), not text"},
      {"missing value", "a:\n", {}, "type mismatch: colour on line 1 of F is null, not text"},
      {"bad pattern before missing value", "'(':\n", {}, "invalid pattern `(`: missing ): ("},
      {"number value",
       "a: RED\nb: 3.5\n",
       {},
       "type mismatch: colour on line 2 of F is a floating-point number (3.5), not text"},
      {"list value", "a: [RED]\n", {}, "type mismatch: colour on line 1 of F is a list, not text"},
      {"mapping key",
       "? {a: b}\n: RED\n",
       {},
       "type mismatch: pattern on line 1 of F is a mapping, not text"},
      {"list item without value",
       "- key: a\n",
       {},
       "type mismatch: colour on line 1 of F is null, not text"},
      {"list of words",
       "- foo\n- bar\n",
       {},
       "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `foo` into a rule entry\n"
       "  line 2: cannot unmarshal !!str `bar` into a rule entry"},
      {"scalar document",
       "foo\n",
       {},
       "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `foo` into a rule mapping"},
      {"malformed", "a: RED\nb: [\n", {}, "yaml: line 3: did not find expected node content"},
      {"mapping in a plain value",
       "a: b: RED\n",
       {},
       "yaml: line 1: mapping values are not allowed in this context"},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [rules, failure] = load(dir, c.text);
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(rules, c.rules);
  }
}

// Among as many rules as a file may hold each one's share of the memory budget is the
// least, yet a pattern the engine accepts with its defaults still loads, and one it rejects
// gets the default's report.
TEST(LoadConfigTest, ManyRulesLeaveEveryPatternTheDefaultVerdict) {
  test::TempDir dir;
  const std::size_t most = kRuleMemoryBudget / kRuleMemoryFloor;
  std::string many;
  for (std::size_t i = 0; i + 1 < most; ++i)
    many.append("'k").append(std::to_string(i)).append("': RED\n");
  // Close to the default's size limit, so far beyond the share.
  const std::string big = "\\pL{400}";
  RE2::Options small;
  small.set_max_mem(static_cast<std::int64_t>(kRuleMemoryFloor));
  small.set_log_errors(false);
  ASSERT_FALSE(RE2(big, small).ok());
  ASSERT_TRUE(RE2(big).ok());
  const std::vector<LoadCase> cases = {
      {"accepted by default", many + "'" + big + "': BLUE\n", {}, ""},
      {"too large by default",
       many + "'\\pL{1000}': BLUE\n",
       {},
       "invalid pattern `\\pL{1000}`: pattern too large - compile failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [rules, failure] = load(dir, c.text);
    EXPECT_EQ(failure, c.failure);
    if (c.failure.empty()) {
      ASSERT_EQ(rules.size(), most);
      EXPECT_EQ(rules.back(), std::make_pair(big, std::string("BLUE")));
    }
  }
}

// The report of a faulty file, worked out the plain way: the whole file decoded first, then
// each entry checked in order, its pattern, then its colour. "" for a file that loads.
std::string reportReadingWhole(const std::string& text, const std::string& file) {
  std::vector<yaml::Entry> entries;
  if (std::string err = yaml::decodeEntries(text, entries); !err.empty()) return err;
  const std::size_t most = kRuleMemoryBudget / kRuleMemoryFloor;
  auto mismatch = [&](const char* what, const yaml::Value& v) {
    std::string t = std::string("type mismatch: ") + what + " on line " + std::to_string(v.line) +
                    " of " + file + " is " + yaml::kindName(v.kind);
    if (v.kind != yaml::Kind::List && v.kind != yaml::Kind::Mapping && !v.text.empty())
      t += " (" + shortenedForReport(v.text) + ")";
    return t + ", not text";
  };
  for (std::size_t i = 0; i < entries.size() && i < most; ++i) {
    const yaml::Entry& e = entries[i];
    if (e.key.kind != yaml::Kind::Text) return mismatch("pattern", e.key);
    Pattern re;
    if (std::string err = compilePattern(e.key.text, re); !err.empty()) return err;
    if (e.value.kind != yaml::Kind::Text) return mismatch("colour", e.value);
    if (std::string err = newColor(e.value.text).second; !err.empty()) return err;
  }
  if (entries.size() > most)
    return file + " holds " + std::to_string(entries.size()) + " rules; at most " +
           std::to_string(most) + " fit in the memory for rules";
  return "";
}

// Reading entry by entry, and keeping only what the report or the rules need, gives every
// file the report reading it whole gives, byte for byte: files made at random of good and
// bad entries, syntax errors, items that are no entries, aliases and tags.
TEST(LoadConfigTest, EntryByEntryReportsAsReadingWholeDoes) {
  const std::vector<std::string> mappingPieces = {
      "'a': RED\n",     "'\\w+': BLUE\n", "'(': RED\n",    "b: Nope\n",        "c: 42\n",
      "42: RED\n",      "~: RED\n",       "d:\n",          "e: [RED]\n",       "? [x]\n: RED\n",
      "f: &c GREEN\n",  "g: *c\n",        "h: *nowhere\n", "i: [\n",           "'(': Nope\n",
      "j: !!int RED\n", "k: b: RED\n",    "# note\n",      "'a{2000}': RED\n", "l: 'yes'\n",
  };
  const std::vector<std::string> listPieces = {
      "- key: a\n  value: RED\n",
      "- key: '('\n  value: RED\n",
      "- word\n",
      "- []\n",
      "- 7\n",
      "-\n",
      "- {key: b, value: Nope}\n",
      "- {value: BLUE}\n",
      "- &m {key: c, value: CYAN}\n",
      "- *m\n",
      "- [\n",
      "- key: x\n",
  };
  std::mt19937 rng(21);
  test::TempDir dir;
  for (int round = 0; round < 1500; ++round) {
    const auto& pieces = round % 2 == 0 ? mappingPieces : listPieces;
    std::string text;
    const int n = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < n; ++i) text += pieces[rng() % pieces.size()];
    SCOPED_TRACE(text);
    const std::string path = dir.write("config/x.conf", text);
    auto [rules, failure] = load(dir, text);
    std::string expected = reportReadingWhole(text, path);
    for (std::size_t at; (at = expected.find(path)) != std::string::npos;)
      expected.replace(at, path.size(), "F");
    ASSERT_EQ(failure, expected);
  }
}

// What no memory budget can hold is refused before any pattern is compiled; a fault among
// the rules it could hold is reported as it is in a short file, and so is one the file's
// reading finds later. Long names and texts are quoted by their beginning, as long patterns
// are.
TEST(LoadConfigTest, FilesBeyondWhatTheBudgetHoldsAreRefusedAndLongTextsCut) {
  const std::size_t most = kRuleMemoryBudget / kRuleMemoryFloor;
  auto rules = [](std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
      text.append("'k").append(std::to_string(i)).append("': RED\n");
    return text;
  };
  std::string nulls;
  for (int i = 0; i < 1000000; ++i) nulls += "-\n";
  const std::string longName(100000, 'R');
  const std::string cutName = std::string(256, 'R') + "... (100000 bytes)";
  const std::vector<LoadCase> cases = {
      {"one rule more than the budget holds",
       rules(most + 1),
       {},
       "F holds " + std::to_string(most + 1) + " rules; at most " + std::to_string(most) +
           " fit in the memory for rules"},
      {"a million nulls", nulls, {}, "type mismatch: pattern on line 1 of F is null, not text"},
      {"a bad colour first, then too many",
       "'a': Nope\n" + rules(most + 1),
       {},
       "Invalid color: Nope"},
      {"a bad pattern before a bad colour",
       "'(': RED\n'a': Nope\n" + rules(most + 1),
       {},
       "invalid pattern `(`: missing ): ("},
      {"a bad pattern, then too many",
       "'(': RED\n" + rules(most + 1),
       {},
       "invalid pattern `(`: missing ): ("},
      {"a bad pattern after a bad colour", "'a': Nope\n'(': RED\n", {}, "Invalid color: Nope"},
      {"too many, then a syntax error",
       rules(most + 1) + "b: [\n",
       {},
       "yaml: line " + std::to_string(most + 3) + ": did not find expected node content"},
      {"a bad colour, then a list item",
       "'a': Nope\n- x\n",
       {},
       "yaml: line 2: did not find expected key"},
      {"patterns that compile to too much together",
       [] {
         std::string text;
         for (int i = 0; i < 10; ++i) text += "'\\pL{400}': RED\n";
         return text + "'a': Nope\n";
       }(),
       {},
       "the patterns of F up to line 9 compile to more than " + std::to_string(kRuleProgramsMost) +
           " instructions, more than a rule file may take"},
      {"a long colour name", "'a': " + longName + "\n", {}, "Invalid color: " + cutName},
      {"a long number as a colour",
       "'a': 1." + std::string(100000, '5') + "\n",
       {},
       "type mismatch: colour on line 1 of F is a floating-point number (1." +
           std::string(254, '5') + "... (100002 bytes)), not text"},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [loaded, failure] = load(dir, c.text);
    EXPECT_EQ(failure, c.failure);
    EXPECT_TRUE(loaded.empty());
  }
}

}  // namespace
}  // namespace tinct

namespace tinct {
namespace {

// The rule files we ship must load, and each must colour its own sample somewhere.
TEST(BundledRulesTest, EveryRuleFileLoadsAndColoursItsSample) {
  namespace fs = std::filesystem;
  const fs::path examples = fs::path(TINCT_SOURCE_DIR) / "examples";
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(examples / "config")) {
    SCOPED_TRACE(entry.path().string());
    auto stack = loadConfig(entry.path().string()).first;
    EXPECT_GE(stack.elements.size(), 3u);
    fs::path sample = examples / ("hello." + entry.path().stem().string());
    ASSERT_TRUE(fs::exists(sample));
    const InputFile input = loadInputFile(sample.string());
    const Units units = test::paintWhole(stack, input.bytes());
    std::size_t coloured = 0;
    for (color c : units.colors) coloured += c.name() != "NONE";
    EXPECT_GT(coloured, 0u);
    ++files;
  }
  EXPECT_GE(files, 12u);
}

}  // namespace
}  // namespace tinct
