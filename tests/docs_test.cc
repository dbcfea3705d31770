// The documentation's example rule files, taken out of README.md (its ```yaml blocks) and
// tinct.1 (its .EX blocks) and run through the built binary, each checked to colour its
// example as the text around it says.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "color.h"
#include "fuzz/checks.h"
#include "tests/harness.h"

namespace tinct::test {
namespace {

std::string sourceFile(const std::string& name) {
  std::ifstream f(std::string(TINCT_SOURCE_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(f) << name;
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(text.substr(at, nl - at));
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

// Every block fenced as ```yaml, without the indentation of its fence.
std::vector<std::string> readmeRuleFiles(const std::string& markdown) {
  std::vector<std::string> blocks;
  std::string* block = nullptr;
  std::size_t indent = 0;
  for (const std::string& line : linesOf(markdown)) {
    std::size_t first = line.find_first_not_of(' ');
    std::string_view content =
        first == std::string::npos ? std::string_view() : std::string_view(line).substr(first);
    if (block == nullptr) {
      if (content == "```yaml") {
        block = &blocks.emplace_back();
        indent = first;
      }
      continue;
    }
    if (content == "```") {
      block = nullptr;
      continue;
    }
    block->append(line.size() > indent ? line.substr(indent) : "").append("\n");
  }
  return blocks;
}

// The roff escapes a man page's example may hold, undone.
std::string unroff(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 == line.size()) {
      out += line[i];
      continue;
    }
    char c = line[++i];
    if (c == 'e') {
      out += '\\';
    } else if (c == '-') {
      out += '-';
    } else if (c == '(' && i + 2 < line.size()) {
      std::string name = line.substr(i + 1, 2);
      i += 2;
      out += name == "aq" ? "'" : name == "dq" ? "\"" : name == "rs" ? "\\" : "?";
    } else if (c != '&') {
      ADD_FAILURE() << "unknown escape \\" << c << " in: " << line;
    }
  }
  return out;
}

// Every .EX block of the man page: its examples of rule files.
std::vector<std::string> manRuleFiles(const std::string& roff) {
  std::vector<std::string> blocks;
  std::string* block = nullptr;
  for (const std::string& line : linesOf(roff)) {
    if (line == ".EX") {
      block = &blocks.emplace_back();
    } else if (line == ".EE") {
      block = nullptr;
    } else if (block != nullptr) {
      block->append(unroff(line)).append("\n");
    }
  }
  return blocks;
}

// One letter per character of framed output, for its colour (fuzz::kColourLetters), and
// '?' where the output is not whole frames.
std::string coloursOf(const std::string& out) {
  std::vector<fuzz::Frame> frames;
  const fuzz::Finding wrong = fuzz::readFrames(out, frames);
  std::string colours;
  for (const fuzz::Frame& frame : frames) colours += fuzz::kColourLetters[frame.colour];
  return wrong.empty() ? colours : colours + '?';
}

class DocsTest : public ::testing::Test {
 protected:
  // The colours `ruleFile` gives `input` through the built binary into a terminal, or the
  // first line of its report.
  std::string colour(const std::string& ruleFile, const std::string& input) {
    dir.write("config/ex.conf", ruleFile);
    dir.write("in.ex", input);
    RunResult r = runTinct({.args = {"in.ex"}, .cwd = dir.path(), .sink = Sink::Terminal});
    if (r.status != 0) return r.firstErrLine();
    return coloursOf(r.out);
  }
  TempDir dir;
};

// The first two entries of a rule file in the other order, its comments dropped.
std::string swapped(const std::string& ruleFile) {
  std::vector<std::string> entries;
  for (const std::string& line : linesOf(ruleFile))
    if (!line.empty() && line[0] != '#') entries.push_back(line);
  EXPECT_EQ(entries.size(), 2u) << ruleFile;
  if (entries.size() != 2) return ruleFile;
  return entries[1] + "\n" + entries[0] + "\n";
}

TEST_F(DocsTest, ExampleRuleFilesColourAsTheTextSays) {
  const std::string quoted = "say \"a word\" now\n";
  // Strings first: the word inside the string is green like the string, other words blue.
  const std::string stringsWin = "BBBNGGGGGGGGNBBBN";
  // Swapped, the words inside turn blue, the rest of the string staying green.
  const std::string wordsWin = "BBBNGBGBBBBGNBBBN";
  const std::string keywords = "do char x;\n";
  const std::string keywordsBlue = "BBNBBBBNNNN";

  const auto readme = readmeRuleFiles(sourceFile("README.md"));
  // Each example here has its check below: a new one needs one too.
  ASSERT_EQ(readme.size(), 3u);
  EXPECT_EQ(colour(readme[0], quoted), stringsWin) << readme[0];
  EXPECT_EQ(colour(swapped(readme[0]), quoted), wordsWin) << swapped(readme[0]);
  // The explicit form and the list form of a long pattern's entry.
  EXPECT_EQ(colour(readme[1], keywords), keywordsBlue) << readme[1];
  EXPECT_EQ(colour(readme[2], keywords), keywordsBlue) << readme[2];

  const auto man = manRuleFiles(sourceFile("tinct.1"));
  ASSERT_EQ(man.size(), 2u);
  EXPECT_EQ(colour(man[0], quoted), stringsWin) << man[0];
  EXPECT_EQ(colour(man[1], "TODO: fix it\n"), "RRRRNNNNNNNNN") << man[1];
}

TEST_F(DocsTest, KeysBeforeTheirColonAreAtMostTheDocumentedLength) {
  const std::string tooLong = "panic: yaml: line 1: mapping values are not allowed in this context";
  const std::string pattern(5000, 'k');
  std::string twoByteLetters;
  for (int i = 0; i < 1022; ++i) twoByteLetters += "\xC3\xA9";
  struct Case {
    const char* name;
    std::string ruleFile;
    std::string firstErrLine;  // empty: the rule file loads
  };
  const std::vector<Case> cases = {
      {"plain, 1024 characters", std::string(1024, 'k') + ": RED\n", ""},
      {"plain, 1025 characters", std::string(1025, 'k') + ": RED\n", tooLong},
      {"quoted, 1024 with its quotes", "'" + std::string(1022, 'k') + "': RED\n", ""},
      {"quoted, 1025 with its quotes", "'" + std::string(1023, 'k') + "': RED\n", tooLong},
      {"characters, not bytes: 1022 of two bytes each", "'" + twoByteLetters + "': RED\n", ""},
      {"explicit form", "? '" + pattern + "'\n: RED\n", ""},
      {"list form", "- key: '" + pattern + "'\n  value: RED\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("config/ex.conf", c.ruleFile);
    dir.write("in.ex", "k\n");
    RunResult r = runTinct({.args = {"in.ex"}, .cwd = dir.path()});
    EXPECT_EQ(r.firstErrLine(), c.firstErrLine);
    EXPECT_EQ(r.status, c.firstErrLine.empty() ? 0 : 2);
  }
}

}  // namespace
}  // namespace tinct::test
