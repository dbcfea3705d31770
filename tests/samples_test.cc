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

}  // namespace
}  // namespace tinct::test
