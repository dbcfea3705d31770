/*
 * Feeds small and very large YAML texts to decodeEntries and compares what comes back with tables
 * of expected results. The call returns a failure message, empty on success, and fills a vector of
 * entries, each a key and a value with kind, text and line. Messages are compared word for word,
 * so a change of wording in the decoder has to be made here too, and a failed decode must leave
 * the vector empty. Small builders produce the inputs too long or too repetitive to write out,
 * such as deep nests, alias chains and UTF-16 text.
 */
#include "platform/yaml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tinct::yaml {
namespace {

// The source is pasted between "v: " and a line break, so it may hold line breaks of its own, as
// the block scalars do.
struct ScalarCase {
  std::string source;  // written as the value of a one-entry mapping
  Kind kind;
  // Quotes, escapes and folding are resolved in this text, but numbers and booleans keep their
  // spelling: 0x1F stays "0x1F" and is not turned into 31.
  std::string text;
};

// Form decides the kind of a plain scalar, quotes make it Text, and a standard tag overrides both:
// !!int "42" is Int, and so is !!int nope, since the tag is taken without checking the text. An
// unknown tag such as !custom changes nothing, so 42 after it is still Int and '42' still Text.
TEST(YamlScalar, ResolvesLikeYaml11) {
  // Several rows sit on a boundary. 18446744073709551615 is the largest unsigned 64-bit value and
  // stays Int, while 99999999999999999999 no longer fits and becomes Float. 017 is Int, but 08
  // holds a digit that octal lacks and is Float. 1e400 is too large for a double and falls back to
  // Text, whereas 1e-400, too small for one, remains Float. Words count only in lower, capitalized
  // or upper case: yes, Yes and YES are Bool, yEs is Text.
  const std::vector<ScalarCase> cases = {
      {"plain words", Kind::Text, "plain words"},
      {"42", Kind::Int, "42"},
      {"-17", Kind::Int, "-17"},
      {"+5", Kind::Int, "+5"},
      {"0x1F", Kind::Int, "0x1F"},
      {"0o17", Kind::Int, "0o17"},
      {"017", Kind::Int, "017"},
      {"0", Kind::Int, "0"},
      {"1_000", Kind::Int, "1_000"},
      {"-0b101", Kind::Int, "-0b101"},
      {"-9223372036854775808", Kind::Int, "-9223372036854775808"},
      {"18446744073709551615", Kind::Int, "18446744073709551615"},
      {"99999999999999999999", Kind::Float, "99999999999999999999"},
      {"0x", Kind::Text, "0x"},
      {"0xG1", Kind::Text, "0xG1"},
      {"08", Kind::Float, "08"},
      {"3.14", Kind::Float, "3.14"},
      {"1e3", Kind::Float, "1e3"},
      {"-2.5E-3", Kind::Float, "-2.5E-3"},
      {"1e-400", Kind::Float, "1e-400"},
      {"1e400", Kind::Text, "1e400"},
      {".5", Kind::Float, ".5"},
      {".5e2", Kind::Float, ".5e2"},
      {".5x", Kind::Text, ".5x"},
      {".inf", Kind::Float, ".inf"},
      {"-.Inf", Kind::Float, "-.Inf"},
      {".NaN", Kind::Float, ".NaN"},
      {".nAn", Kind::Text, ".nAn"},
      {"yes", Kind::Bool, "yes"},
      {"Yes", Kind::Bool, "Yes"},
      {"YES", Kind::Bool, "YES"},
      {"yEs", Kind::Text, "yEs"},
      {"y", Kind::Bool, "y"},
      {"on", Kind::Bool, "on"},
      {"OFF", Kind::Bool, "OFF"},
      {"False", Kind::Bool, "False"},
      {"~", Kind::Null, "~"},
      {"null", Kind::Null, "null"},
      {"NULL", Kind::Null, "NULL"},
      {"nULL", Kind::Text, "nULL"},
      {"", Kind::Null, ""},
      {"2001-12-14", Kind::Text, "2001-12-14"},
      {"2001-12-14T21:59:43.10-05:00", Kind::Text, "2001-12-14T21:59:43.10-05:00"},
      {"+", Kind::Text, "+"},
      {"-x", Kind::Text, "-x"},
      {"\"42\"", Kind::Text, "42"},
      {"'yes'", Kind::Text, "yes"},
      {"''", Kind::Text, ""},
      {"\"a\\tb\"", Kind::Text, "a\tb"},
      {"|\n  kept\n", Kind::Text, "kept\n"},
      {">\n  folded\n  line\n", Kind::Text, "folded line\n"},
      {"!!str 42", Kind::Text, "42"},
      {"!!int \"42\"", Kind::Int, "42"},
      {"!!int nope", Kind::Int, "nope"},
      {"!!float '1'", Kind::Float, "1"},
      {"!!bool x", Kind::Bool, "x"},
      {"!!null text", Kind::Null, "text"},
      {"!!binary aGk=", Kind::Text, "aGk="},
      {"! 42", Kind::Text, "42"},
      {"!custom 42", Kind::Int, "42"},
      {"!custom '42'", Kind::Text, "42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("source: " + c.source);
    // A new vector for each case, so the count checked below cannot include entries of an earlier
    // one.
    std::vector<Entry> entries;
    // ASSERT leaves the whole test at the first mismatch, which keeps entries[0] below from being
    // read when nothing was decoded.
    ASSERT_EQ(decodeEntries("v: " + c.source + "\n", entries), "");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value.kind, c.kind) << kindName(entries[0].value.kind);
    EXPECT_EQ(entries[0].value.text, c.text);
  }
}

// A List or Mapping is expected with empty text, since its content is not part of the entry. A key
// or value absent from a list item is expected as Null with empty text.
struct Expected {
  Kind keyKind;
  std::string keyText;
  Kind valueKind;
  std::string valueText;
};

struct DocumentCase {
  std::string name;
  std::string text;
  std::vector<Expected> entries;
  std::string failure;  // empty when decoding must succeed
};

// A mapping at the root gives one entry for each pair, in order and with duplicates kept; a list
// gives one for each item, built from its `key` and `value` members. Within an item the last
// duplicate wins, so key b, value x, key c, value [y] yields c with a List. Other members are
// passed over, and the match is case-sensitive: `Key: e` leaves the key Null.
TEST(YamlDecode, Documents) {
  const Kind T = Kind::Text, N = Kind::Null, I = Kind::Int, L = Kind::List, M = Kind::Mapping;
  const std::vector<DocumentCase> cases = {
      {"block mapping",
       "error: red\n'warn': yellow\n3: [a, b]\nnested: {x: 1}\n",
       {{T, "error", T, "red"}, {T, "warn", T, "yellow"}, {I, "3", L, ""}, {T, "nested", M, ""}},
       ""},
      {"flow mapping",
       "{a: 1, b: ~, c}",
       {{T, "a", I, "1"}, {T, "b", N, "~"}, {T, "c", N, ""}},
       ""},
      {"duplicates kept in order",
       "a: 1\nb: 2\na: 3\n",
       {{T, "a", I, "1"}, {T, "b", I, "2"}, {T, "a", I, "3"}},
       ""},
      {"merge key", "<<: {a: 1}\n", {{Kind::Merge, "<<", M, ""}}, ""},
      {"list of key/value mappings",
       "- key: a\n  value: red\n"
       "- value: blue\n"
       "- key: b\n  value: x\n  key: c\n  value: [y]\n"
       "- key: d\n  other: z\n  \"value\": green\n"
       "- Key: e\n  value: pink\n"
       "- ~\n"
       "-\n",
       {{T, "a", T, "red"},
        {N, "", T, "blue"},
        {T, "c", L, ""},
        {T, "d", T, "green"},
        {N, "", T, "pink"},
        {N, "", N, ""},
        {N, "", N, ""}},
       ""},
      {"flow list of mappings", "[{key: a, value: b}, {}]", {{T, "a", T, "b"}, {N, "", N, ""}}, ""},
      {"anchored scalars as key and value",
       "a: &k shared\n*k : &v 7\nc: *v\n",
       {{T, "a", T, "shared"}, {T, "shared", I, "7"}, {T, "c", I, "7"}},
       ""},
      {"anchored collections as values",
       "a: &l [1, 2]\nb: *l\nc: &m {x: 1}\nd: *m\n",
       {{T, "a", L, ""}, {T, "b", L, ""}, {T, "c", M, ""}, {T, "d", M, ""}},
       ""},
      {"alias as list item",
       "- &item {key: a, value: b}\n- *item\n- key: &nk c\n  value: *nk\n",
       {{T, "a", T, "b"}, {T, "a", T, "b"}, {T, "c", T, "c"}},
       ""},
      {"anchor defined deep inside a value",
       "x: [[{key: &deep k, value: v}]]\nz: *deep\n",
       {{T, "x", L, ""}, {T, "z", T, "k"}},
       ""},
      {"aliased mapping from inside a value as item",
       "- key: a\n  value: [&inner {key: b, value: c}]\n- *inner\n",
       {{T, "a", L, ""}, {T, "b", T, "c"}},
       ""},
      {"unknown anchor",
       "a: 1\nb: *missing\n",
       {},
       "yaml: line 2: unknown anchor 'missing' referenced"},
      {"only the first document", "a: 1\n---\nb: 2\n", {{T, "a", I, "1"}}, ""},
      {"malformed second document ignored", "a: 1\n---\n: : [ }\n", {{T, "a", I, "1"}}, ""},
      {"explicit document markers", "---\na: 1\n...\n", {{T, "a", I, "1"}}, ""},
      {"empty text", "", {}, ""},
      {"comments only", "# nothing\n  # here\n", {}, ""},
      {"null root", "~\n", {}, ""},
      {"empty document", "---\n", {}, ""},
      {"tagged null root", "!!null x\n", {}, ""},
      {"unclosed flow list", "a: [\n", {}, "yaml: line 2: did not find expected node content"},
      {"bad indentation",
       "a: b\n  c: d\n",
       {},
       "yaml: line 2: mapping values are not allowed in this context"},
      {"unterminated quote", "a: 'x\n", {}, "yaml: line 2: found unexpected end of stream"},
      {"syntax error wins over unmarshal problems",
       "- word\n- [\n",
       {},
       "yaml: line 3: did not find expected node content"},
      {"scalar root",
       "hello\n",
       {},
       "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `hello` into a rule mapping"},
      {"int root on a later line",
       "# lead\n\n42\n",
       {},
       "yaml: unmarshal errors:\n  line 3: cannot unmarshal !!int `42` into a rule mapping"},
      {"unknown anchor wins over unmarshal problems",
       "- red\n- 1\n- 2.5\n- yes\n- [a]\n- key: ok\n- *none_yet\n",
       {},
       "yaml: line 7: unknown anchor 'none_yet' referenced"},
      {"every bad item reported",
       "- red\n- 1\n- 2.5\n- yes\n- [a]\n- key: ok\n- <<\n",
       {},
       "yaml: unmarshal errors:\n"
       "  line 1: cannot unmarshal !!str `red` into a rule entry\n"
       "  line 2: cannot unmarshal !!int `1` into a rule entry\n"
       "  line 3: cannot unmarshal !!float `2.5` into a rule entry\n"
       "  line 4: cannot unmarshal !!bool `yes` into a rule entry\n"
       "  line 5: cannot unmarshal !!seq into a rule entry\n"
       "  line 7: cannot unmarshal !!merge `<<` into a rule entry"},
      {"aliased bad item reported at its anchor",
       "- &w word\n- key: a\n- *w\n",
       {},
       "yaml: unmarshal errors:\n"
       "  line 1: cannot unmarshal !!str `word` into a rule entry\n"
       "  line 1: cannot unmarshal !!str `word` into a rule entry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Entry> entries;
    std::string failure = decodeEntries(c.text, entries);
    EXPECT_EQ(failure, c.failure);
    if (!c.failure.empty()) {
      EXPECT_TRUE(entries.empty());
      continue;
    }
    // Both vectors are indexed by the same i below, so their sizes have to match before the loop
    // starts.
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      SCOPED_TRACE("entry " + std::to_string(i));
      EXPECT_EQ(entries[i].key.kind, c.entries[i].keyKind) << kindName(entries[i].key.kind);
      EXPECT_EQ(entries[i].key.text, c.entries[i].keyText);
      EXPECT_EQ(entries[i].value.kind, c.entries[i].valueKind) << kindName(entries[i].value.kind);
      EXPECT_EQ(entries[i].value.text, c.entries[i].valueText);
    }
  }
}

struct LineCase {
  std::string text;
  // Lines count from 1.
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // key line, value line
};

TEST(YamlDecode, LinesOfEntries) {
  const std::vector<LineCase> cases = {
      {"# rules\na: 1\n\nb:\n  - x\nc: |\n  text\n", {{2, 2}, {4, 5}, {6, 6}}},
      {"{a: 1,\n b: 2}\n", {{1, 1}, {2, 2}}},
      {"a: &s v\n\nb: *s\n", {{1, 1}, {3, 1}}},
      {"- key: a\n\n  value: b\n- key: c\n-\n", {{1, 3}, {4, 4}, {5, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Entry> entries;
    ASSERT_EQ(decodeEntries(c.text, entries), "");
    ASSERT_EQ(entries.size(), c.lines.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].key.line, c.lines[i].first) << "entry " << i;
      EXPECT_EQ(entries[i].value.line, c.lines[i].second) << "entry " << i;
    }
  }
}

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  // One allocation of the final size, as some callers ask for hundreds of thousands of bytes.
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// The reader decodes the text ahead of the scanner, so a character it refuses is found
// while the scanner still stands on an earlier line: the line is that of the character.
TEST(YamlDecode, ReaderFaultsNameTheLineOfTheCharacter) {
  auto utf16 = [](const std::u16string& text, bool bigEndian) {
    std::string bytes;
    // The byte order mark goes first so that the reader can tell the encoding and byte order.
    for (char16_t u : u"\uFEFF" + text) {
      // Each unit is split into two bytes by value, so the result does not depend on the byte
      // order of the machine: U+2028 gives 20 28 when big-endian and 28 20 otherwise.
      auto hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
      bytes += bigEndian ? hi : lo;
      bytes += bigEndian ? lo : hi;
    }
    return bytes;
  };
  const std::string control = ": control characters are not allowed";
  struct Case {
    std::string name;
    std::string text;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"control character on line 1", "a: \x01\n", "yaml: line 1" + control},
      {"escape on line 3", "a: b\nc: d\ne: \x1b[31m\n", "yaml: line 3" + control},
      {"not UTF-8 on line 50", repeat("k: v\n", 49) + "k: \xff\n",
       "yaml: line 50: invalid leading UTF-8 octet"},
      {"cut sequence at the end of line 2", "a: b\nc: \xc3",
       "yaml: line 2: incomplete UTF-8 octet sequence"},
      {"CR LF is one break, a lone CR another", "a: b\r\nc: d\re: \x01", "yaml: line 3" + control},
      {"NEL and LS are breaks",
       "a: b\xc2\x85"
       "c: d\xe2\x80\xa8"
       "e: \x01",
       "yaml: line 3" + control},
      {"beyond the reader's first buffer", repeat("k: v\n", 60000) + "\x01",
       "yaml: line 60001" + control},
      {"UTF-16LE", utf16(u"a: b\nc: d\ne: \u0001\n", false), "yaml: line 3" + control},
      {"UTF-16BE", utf16(u"a: b\r\nc: d\u2028e: \u0001\n", true), "yaml: line 3" + control},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Entry> entries;
    EXPECT_EQ(decodeEntries(c.text, entries), c.failure);
    // Lines decoded before the fault was met must not show up as entries, not even the 60000 good
    // ones.
    EXPECT_TRUE(entries.empty());
  }
}

// Ten anchors, each a list holding the previous one ten times: a full load would build ten
// billion nodes.
std::string aliasBomb() {
  std::string text = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  // Rising order matters, since an alias may only name an anchor already defined above it.
  for (int i = 1; i < 10; ++i) {
    const std::string prev = std::string("*a").append(std::to_string(i - 1));
    const std::string name = std::string("a").append(std::to_string(i));
    text.append(name).append(": &").append(name).append(" [").append(prev);
    // Starts at 1 because the first of the ten aliases was already written along with the bracket.
    for (int j = 1; j < 10; ++j) text.append(", ").append(prev);
    text += "]\n";
  }
  return text;
}

// `levels` block lists, each inside the one before.
std::string deepBlock(std::size_t levels) {
  std::string text;
  for (std::size_t i = 0; i < levels; ++i) text += "\n" + repeat(" ", 2 * i + 1) + "-";
  return text + " x\n";
}

// Depth is limited by refusal, while aliases are accepted as long as what they stand for stays
// small: the alias bomb decodes to its ten pairs, because a List value carries no content that
// would need expanding.
TEST(YamlDecode, HostileInputsStayCheap) {
  const std::string deep = repeat("[", 100000);
  const std::string longText = repeat("z", 200000);
  struct Case {
    std::string name;
    std::string text;
    std::size_t entries;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"unclosed deep nest", deep, 0, "yaml: line 1: exceeded max depth of 100"},
      {"closed deep nest", deep + repeat("]", 100000), 0,
       "yaml: line 1: exceeded max depth of 100"},
      {"deepest nest allowed", "k: " + repeat("[", 99) + repeat("]", 99), 1, ""},
      {"one nest too deep, as a block", "k:" + deepBlock(100), 0,
       "yaml: line 101: exceeded max depth of 100"},
      {"deepest block nest allowed", "k:" + deepBlock(99), 1, ""},
      {"alias bomb", aliasBomb(), 10, ""},
      {"long scalar multiplied by aliases", "a: &s " + longText + "\n" + repeat("b: *s\n", 200), 0,
       "yaml: document contains excessive aliasing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Entry> entries;
    EXPECT_EQ(decodeEntries(c.text, entries), c.failure);
    ASSERT_EQ(entries.size(), c.entries);
    // Holds for both kinds of success, the nests under k and the ten lists of the alias bomb;
    // after a failure there is nothing to loop over.
    for (const auto& e : entries) EXPECT_EQ(e.value.kind, Kind::List);
  }
}

// A file of many bad items lists the first problems as they are listed when there are few,
// then says how many more there are: a report a person reads, of a size that does not grow
// with the file.
TEST(YamlDecode, ManyUnmarshalProblemsAreListedUpToABound) {
  // An empty list is the shortest item that cannot become an entry, and with one on each line,
  // item i is reported on line i.
  auto items = [](std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += "- []\n";
    return text;
  };
  auto listed = [](std::size_t n) {
    std::string report = "yaml: unmarshal errors:";
    for (std::size_t i = 1; i <= n; ++i)
      report += "\n  line " + std::to_string(i) + ": cannot unmarshal !!seq into a rule entry";
    return report;
  };
  const std::string longWord = repeat("w", 300);
  struct Case {
    std::string name;
    std::string text;
    std::string failure;
  };
  // Sizes come from kListedProblems, so the rows follow when that bound changes. At the bound
  // itself no "more" line may appear; one item past it gives "and 1 more". The long scalar is cut
  // after 256 of its 300 bytes, and the message states the full length.
  const std::vector<Case> cases = {
      {"as many as are listed", items(kListedProblems), listed(kListedProblems)},
      {"one more", items(kListedProblems + 1), listed(kListedProblems) + "\n  and 1 more"},
      {"a million more", items(kListedProblems + 1000000),
       listed(kListedProblems) + "\n  and 1000000 more"},
      {"a long scalar quoted as a long pattern is", "- " + longWord + "\n",
       "yaml: unmarshal errors:\n  line 1: cannot unmarshal !!str `" + repeat("w", 256) +
           "...` (300 bytes) into a rule entry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Entry> entries;
    EXPECT_EQ(decodeEntries(c.text, entries), c.failure);
    EXPECT_TRUE(entries.empty());
  }
}

}  // namespace
}  // namespace tinct::yaml
