// Every bundled sample as a user sees it: the built binary colours it in a terminal, and
// the colours, read back from the framing, must be those recorded under examples/expected/.
// A change to a rule file thus shows as a diff of that text, to be reviewed and recorded
// again with scripts/expectations, which runs these cases with TINCT_WRITE_EXPECTATIONS set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "color.h"
#include "fuzz/checks.h"
#include "tests/harness.h"

namespace tinct::test {
namespace {

namespace fs = std::filesystem;

const fs::path& examplesDir() {
  static const fs::path dir = fs::path(TINCT_SOURCE_DIR) / "examples";
  return dir;
}

fs::path expectationOf(const std::string& sample) {
  return examplesDir() / "expected" / (sample + ".txt");
}

bool writingExpectations() {
  const char* value = std::getenv("TINCT_WRITE_EXPECTATIONS");
  return value != nullptr && *value != '\0';
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The samples are the files hello.<extension> right under examples/, sorted.
std::vector<std::string> sampleNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(examplesDir(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("hello.") && entry.is_regular_file()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Each byte of the sample with the palette name it was shown in.
struct Painted {
  std::string text;
  std::vector<std::string_view> colours;
};

// Reads the framing back. The samples are ASCII, so every character is its own byte;
// anything else is a failure.
Painted unframe(const std::string& out) {
  std::vector<fuzz::Frame> frames;
  if (fuzz::Finding f = fuzz::readFrames(out, frames); !f.empty()) ADD_FAILURE() << f;
  Painted painted;
  for (const fuzz::Frame& frame : frames) {
    if (frame.character.size() != 1 || static_cast<unsigned char>(frame.character[0]) >= 0x80) {
      ADD_FAILURE() << "a character that is not ASCII: " << frame.character;
      break;
    }
    painted.text += frame.character;
    painted.colours.push_back(possibleColors[frame.colour].name);
  }
  return painted;
}

std::string quoted(std::string_view run) {
  std::string s = "\"";
  for (char c : run) {
    if (c == '"' || c == '\\') {
      s += '\\';
      s += c;
    } else if (c == '\n') {
      s += "\\n";
    } else if (c == '\t') {
      s += "\\t";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      s += hex;
    } else {
      s += c;
    }
  }
  return s + '"';
}

// One line of text per line of the sample, its newline included: the line number, then
// each run of one colour as the colour's name and the run's text quoted.
//   12: GRAY "// note" NONE " " BLUE "int" NONE " x;\n"
std::string describe(const Painted& painted) {
  std::string lines;
  std::size_t line = 1;
  for (std::size_t at = 0; at < painted.text.size(); ++line) {
    lines += std::to_string(line) + ':';
    const std::size_t eol = std::min(painted.text.find('\n', at), painted.text.size() - 1);
    while (at <= eol) {
      std::size_t end = at;
      while (end <= eol && painted.colours[end] == painted.colours[at]) ++end;
      lines += ' ';
      lines += painted.colours[at];
      lines += ' ';
      lines += quoted(std::string_view(painted.text).substr(at, end - at));
      at = end;
    }
    lines += '\n';
  }
  return lines;
}

// What each colour of a rule file means, for the reader and for bench/rules_quality.py:
// the file's first comment line, "# legend: GRAY comment, GREEN string, ORANGE
// char/constant", in one vocabulary shared by all the files.
constexpr std::string_view kLegendPrefix = "# legend: ";
const std::set<std::string, std::less<>>& legendWords() {
  static const std::set<std::string, std::less<>> words = {
      "comment",  "string",   "char",     "regex",        "escape",  "number",     "keyword",
      "type",     "constant", "builtin",  "preprocessor", "macro",   "annotation", "function",
      "variable", "label",    "symbol",   "operator",     "tag",     "attribute",  "entity",
      "key",      "section",  "heading",  "emphasis",     "strong",  "code",       "quote",
      "list",     "link",     "inserted", "deleted",      "changed", "header",     "meta",
      "error",    "warning",  "info",     "date",         "option"};
  return words;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool isPaletteColour(std::string_view name) {
  for (const PaletteEntry& entry : possibleColors)
    if (entry.name == name && name != "NONE") return true;
  return false;
}

// What is wrong with the legend of a rule file's text, one line per fault; empty when the
// first comment line is a legend of palette colours, each once, with vocabulary words,
// that names every colour the rules use (an entry ends in ": COLOUR", or a ": COLOUR"
// line follows a "? key").
std::vector<std::string> legendFaults(std::string_view text) {
  std::vector<std::string> faults;
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t eol = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, eol - at));
    at = eol + 1;
  }
  const auto first =
      std::find_if(lines.begin(), lines.end(), [](auto l) { return l.starts_with('#'); });
  if (first == lines.end() || !first->starts_with(kLegendPrefix)) {
    faults.push_back("the first comment line is no \"# legend: \"");
    return faults;
  }
  std::set<std::string, std::less<>> named;
  std::string_view rest = first->substr(kLegendPrefix.size());
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = trimmed(rest.substr(0, comma));
    const std::size_t blank = item.find(' ');
    const std::string_view colour = item.substr(0, blank);
    const std::string_view words =
        blank == std::string_view::npos ? std::string_view() : item.substr(blank + 1);
    if (!isPaletteColour(colour))
      faults.push_back("no palette colour: \"" + std::string(colour) + '"');
    else if (!named.insert(std::string(colour)).second)
      faults.push_back("a colour given twice: " + std::string(colour));
    if (words.empty()) faults.push_back("a colour without a meaning: " + std::string(item));
    for (std::size_t at = 0; !words.empty() && at <= words.size();) {
      const std::size_t slash = std::min(words.find('/', at), words.size());
      const std::string_view word = words.substr(at, slash - at);
      if (!legendWords().contains(word))
        faults.push_back("not in the vocabulary: \"" + std::string(word) + '"');
      at = slash + 1;
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  for (std::string_view line : lines) {
    if (line.starts_with('#')) continue;
    line = trimmed(line);
    const std::size_t colon = line.rfind(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view colour = trimmed(line.substr(colon + 1));
    if (isPaletteColour(colour) && !named.contains(colour))
      faults.push_back("used but not in the legend: " + std::string(colour));
  }
  return faults;
}

class SampleTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleTest, ColoursAreTheRecordedOnes) {
  const std::string& sample = GetParam();
  const std::string text = readFile(examplesDir() / sample);
  ASSERT_FALSE(text.empty());
  ASSERT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  })) << "samples are ASCII, so that each character is one byte of the sample";
  RunResult r = runTinct({.args = {sample}, .cwd = examplesDir().string(), .sink = Sink::Terminal});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.err, "");
  const Painted painted = unframe(r.out);
  ASSERT_TRUE(painted.text == text) << "the framing does not carry the sample's own bytes";
  const std::string got = describe(painted);
  if (writingExpectations()) {
    fs::create_directories(expectationOf(sample).parent_path());
    std::ofstream(expectationOf(sample), std::ios::binary | std::ios::trunc) << got;
    ASSERT_EQ(readFile(expectationOf(sample)), got) << "cannot write " << expectationOf(sample);
    return;
  }
  ASSERT_TRUE(fs::exists(expectationOf(sample)))
      << "no expectation for " << sample << ": record it with scripts/expectations";
  EXPECT_EQ(got, readFile(expectationOf(sample)))
      << "if the change is meant, record it with scripts/expectations and review the diff";
}

INSTANTIATE_TEST_SUITE_P(Bundled, SampleTest, ::testing::ValuesIn(sampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
                           return name;
                         });

// The library as a whole: every sample has its rule file and its expectation and every
// expectation its sample; an extension that shares another's rules is a relative link to
// that file, so that each language's rules are kept in one place.
TEST(SampleLibraryTest, SamplesRuleFilesAndExpectationsMatchUp) {
  const fs::path config = examplesDir() / "config";
  const std::vector<std::string> samples = sampleNames();
  std::set<std::string> extensions;
  for (const std::string& sample : samples) {
    SCOPED_TRACE(sample);
    const std::string extension = sample.substr(sample.find('.') + 1);
    extensions.insert(extension);
    EXPECT_TRUE(fs::is_regular_file(config / (extension + ".conf")))
        << "a sample with no rule file";
    EXPECT_TRUE(fs::is_regular_file(expectationOf(sample))) << "a sample with no expectation";
  }
  ASSERT_TRUE(fs::is_directory(examplesDir() / "expected"));
  for (const auto& entry : fs::directory_iterator(examplesDir() / "expected")) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ASSERT_TRUE(name.ends_with(".txt"));
    EXPECT_TRUE(std::binary_search(samples.begin(), samples.end(), name.substr(0, name.size() - 4)))
        << "an expectation with no sample";
  }
  std::map<std::string, std::string> sources;  // the text of each rule file that is no link
  std::set<fs::path> targets;
  for (const auto& entry : fs::directory_iterator(config)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ASSERT_TRUE(name.ends_with(".conf"));
    EXPECT_TRUE(extensions.contains(entry.path().stem().string())) << "no sample";
    if (entry.is_symlink()) {
      const fs::path target = fs::read_symlink(entry.path());
      EXPECT_TRUE(target.is_relative() && target.parent_path().empty()) << target;
      EXPECT_FALSE(fs::is_symlink(config / target)) << "a link to a link";
      targets.insert(target);
    } else {
      const std::string text = readFile(entry.path());
      for (const auto& [other, otherText] : sources)
        EXPECT_FALSE(text == otherText) << "a copy of " << other << ": make it a link";
      sources[name] = text;
    }
  }
  for (const fs::path& target : targets) EXPECT_TRUE(sources.contains(target.string())) << target;
  EXPECT_GE(sources.size(), 27u);
}

// The legend check itself, on small files: each fault it is there to catch.
TEST(SampleLibraryTest, LegendFaultsAreFound) {
  const struct {
    std::string_view text;
    std::vector<std::string> faults;
  } cases[] = {
      {"# legend: GRAY comment, GREEN string, ORANGE char/constant\n# more\n"
       "'//[^\\n]*': GRAY\n'\"[^\"]*\"': GREEN\n'x': NONE\n? 'y'\n: ORANGE\n",
       {}},
      {"\n# legend: BLUE keyword\n'if': BLUE\n", {}},
      {"# Colours X.\n# legend: BLUE keyword\n'if': BLUE\n",
       {"the first comment line is no \"# legend: \""}},
      {"'if': BLUE\n", {"the first comment line is no \"# legend: \""}},
      {"# legend: BLUE keyword, PINK string\n", {"no palette colour: \"PINK\""}},
      {"# legend: NONE comment\n", {"no palette colour: \"NONE\""}},
      {"# legend: BLUE keyword, BLUE type\n", {"a colour given twice: BLUE"}},
      {"# legend: BLUE keyword/word\n", {"not in the vocabulary: \"word\""}},
      {"# legend: BLUE Keyword\n", {"not in the vocabulary: \"Keyword\""}},
      {"# legend: BLUE\n", {"a colour without a meaning: BLUE"}},
      {"# legend: BLUE keyword\n'if': BLUE\n'\"[^\"]*\"': GREEN\n",
       {"used but not in the legend: GREEN"}},
      {"# legend: BLUE keyword\n? 'if'\n: RED\n", {"used but not in the legend: RED"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(legendFaults(c.text), c.faults);
  }
}

// Every rule file that is no link says what its colours mean; a link shares its target's.
TEST(SampleLibraryTest, EveryRuleFileOpensWithALegend) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(examplesDir() / "config"))
    if (!entry.is_symlink()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    for (const std::string& fault : legendFaults(readFile(examplesDir() / "config" / name)))
      ADD_FAILURE() << fault;
  }
}

}  // namespace
}  // namespace tinct::test
