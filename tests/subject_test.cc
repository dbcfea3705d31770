#include "subject.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/checks.h"
#include "utf8.h"

namespace tinct {
namespace {

// The re-encoded text and the input offset of every text offset, worked out byte by byte.
struct Reference {
  std::string text;
  std::vector<std::size_t> input;  // input[t] for t from 0 to the text's size
  std::vector<std::size_t> invalid;
};

Reference reference(const std::string& data) {
  Reference r;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  for (std::size_t i = 0; i < data.size();) {
    const std::size_t len = fuzz::strictLength(p + i, data.size() - i);
    if (len == 1 && p[i] >= 0x80) {
      r.invalid.push_back(i);
      r.text += "\xEF\xBF\xBD";
      // Inside the stand-in, its byte counts as reached.
      r.input.insert(r.input.end(), {i, i + 1, i + 1});
      ++i;
      continue;
    }
    for (std::size_t k = 0; k < len; ++k) r.input.push_back(i + k);
    r.text.append(data, i, len);
    i += len;
  }
  r.input.push_back(data.size());
  return r;
}

// Few bytes of no sequence are kept as a list, many as a bitmap: both must map every offset
// of the text back as the byte-by-byte reckoning does.
TEST(SubjectTest, EveryTextOffsetLeadsBackToItsInputByte) {
  std::mt19937 rng(5);
  const std::vector<std::string> pieces = {
      "a",    "\n",       "\xC3\xA9",    "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
      "\xFF", "\xE4\xB8", "\xED\xA0\x80"};
  for (int round = 0; round < 60; ++round) {
    // From nearly all ASCII to nearly all invalid, across the switch between the two forms.
    const std::size_t invalidEvery = 1 + static_cast<std::size_t>(round % 6) * 40;
    std::string data;
    const std::size_t size = rng() % 5000;
    while (data.size() < size)
      data += rng() % invalidEvery == 0 ? pieces[5 + rng() % 3] : pieces[rng() % 5];
    const Reference want = reference(data);
    const Subject subject(data);
    ASSERT_EQ(std::string(subject.text()), want.text) << round;
    // A valid input is its own text, not a copy of it.
    EXPECT_EQ(subject.text().data() == data.data(), want.invalid.empty());
    for (std::size_t t = 0; t <= want.text.size(); ++t)
      ASSERT_EQ(subject.toInput(t), want.input[t]) << "round " << round << " offset " << t;
  }
}

// The vector check must agree with a strict decoder written apart from it wherever it starts,
// whatever stands at the edges of its blocks: every lead byte, good and bad second bytes, sequences
// cut short, long ASCII runs between them.
TEST(Utf8Test, VectorsAgreeWithReadingByteByByte) {
  std::mt19937 rng(13);
  const std::vector<std::string> pieces = {std::string(70, 'a'),
                                           "b",
                                           "\xC3\xA9",
                                           "\xDF\xBF",
                                           "\xE0\xA0\x80",
                                           "\xE0\x80\x80",
                                           "\xED\x9F\xBF",
                                           "\xED\xA0\x80",
                                           "\xEF\xBF\xBD",
                                           "\xF0\x90\x80\x80",
                                           "\xF0\x8F\xBF\xBF",
                                           "\xF4\x8F\xBF\xBF",
                                           "\xF4\x90\x80\x80",
                                           "\xF5\x80\x80\x80",
                                           "\xC0\x80",
                                           "\xC1\xBF",
                                           "\x80",
                                           "\xBF",
                                           "\xFE",
                                           "\xFF",
                                           "\xC3",
                                           "\xE4\xB8",
                                           "\xF0\x9F\x98",
                                           "\xE4\xB8\xAD",
                                           "\xF0\x9F\x98\x80"};
  for (int round = 0; round < 300; ++round) {
    std::string data;
    const std::size_t size = rng() % 600;
    const std::size_t bad = 1 + rng() % 30;  // how rarely the invalid pieces come
    while (data.size() < size) {
      std::size_t k = rng() % pieces.size();
      const std::string& piece = pieces[k];
      const bool invalid = fuzz::strictLength(reinterpret_cast<const unsigned char*>(piece.data()),
                                              piece.size()) != piece.size() &&
                           piece[0] != 'a';
      if (invalid && rng() % bad != 0) continue;
      data += piece;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t from = 0; from < std::min<std::size_t>(data.size(), 8); ++from) {
      std::size_t want = from;
      while (want < data.size()) {
        const std::size_t len = fuzz::strictLength(p + want, data.size() - want);
        if (len == 1 && p[want] >= 0x80) break;
        want += len;
      }
      // Both ways of checking blocks, so that the one a processor without AVX2 runs is
      // tested here too.
      for (utf8::Blocks blocks : {utf8::Blocks::kBest, utf8::Blocks::kPortable})
        ASSERT_EQ(from + utf8::firstInvalid(p + from, data.size() - from, blocks), want)
            << "round " << round << " from " << from << " portable "
            << (blocks == utf8::Blocks::kPortable);
    }
  }
}

TEST(Utf8Test, FirstInvalidFindsTheFirstByteOfNoSequence) {
  struct Case {
    std::string bytes;
    std::size_t first;
  };
  std::string longAscii(200, 'a');
  const std::vector<Case> cases = {
      {"", 0},
      {"abc", 3},
      {longAscii, 200},
      {longAscii + "\xFF", 200},
      {longAscii + "\xC3\xA9" + longAscii + "\xC3", 402},
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", 7},
      {"\xED\xA0\x80", 0},
      {"a\xC0\xAF", 1},
      {"ab\xF4\x90\x80\x80", 2},
  };
  for (const auto& c : cases) {
    const auto* p = reinterpret_cast<const unsigned char*>(c.bytes.data());
    for (utf8::Blocks blocks : {utf8::Blocks::kBest, utf8::Blocks::kPortable})
      EXPECT_EQ(utf8::firstInvalid(p, c.bytes.size(), blocks), c.first) << c.bytes.size();
  }
  // A sequence cut by the end may still be completed; a wrong byte means it cannot.
  const std::vector<std::pair<std::string, bool>> cuts = {
      {"\xC3", true},          {"\xE4\xB8", true},  {"\xF0\x9F\x98", true}, {"\xE0\x80", false},
      {"\xED\xA0", false},     {"\xF4\x90", false}, {"\xC3\xA9", false},    {"a", false},
      {"\xF0\x9F\x41", false}, {"\xFF", false},
  };
  for (const auto& [bytes, cut] : cuts) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(utf8::isCutSequence(p, bytes.size()), cut) << bytes.size();
  }
}

}  // namespace
}  // namespace tinct
