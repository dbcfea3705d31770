// Inputs shared by the micro-benchmarks: C-like text from a fixed seed, and where the
// bundled C rules that paint it are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tinct::bench {

// A small generator of our own: the standard distributions may differ between libraries,
// and the text should be the same everywhere.
class Rng {
 public:
  // Seed 0 gives state 1. A state of 0 must be avoided, since shifts and xors would keep it at 0
  // for good.
  explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  // Each step works on the state the step before it left, so changing a shift or the order changes
  // all generated text.
  std::uint64_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  // Gives 0 to n - 1; n must not be 0, as the remainder would be undefined.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  // The length comes from the array's type, so a list can grow without other edits, though the
  // text then changes.
  template <std::size_t N>
  std::string_view pick(const std::string_view (&list)[N]) {
    return list[below(N)];
  }

 private:
  std::uint64_t s_;
};

inline constexpr std::string_view kKeywords[] = {"if",     "else",   "for",     "while",  "return",
                                                 "switch", "case",   "break",   "static", "const",
                                                 "struct", "sizeof", "typedef", "extern", "goto"};
inline constexpr std::string_view kTypes[] = {"int",    "char", "long",   "unsigned",
                                              "double", "void", "size_t", "uint8_t",
                                              "bool",   "FILE", "int64_t"};
// Lower-case ASCII letters only: constant() turns them into capitals by plain subtraction.
inline constexpr std::string_view kSyllables[] = {"buf",  "len",  "pos", "node", "count", "item",
                                                  "next", "head", "key", "val",  "ptr",   "idx",
                                                  "str",  "res",  "err", "ctx",  "line",  "out"};
// Some of these are also C keywords or types, so such words turn up inside comments and strings as
// well as in code.
inline constexpr std::string_view kWords[] = {
    "the",  "buffer", "grows", "when",   "full", "returns", "zero",  "caller",
    "owns", "result", "while", "return", "int",  "static",  "order", "entries"};
inline constexpr std::string_view kChars[] = {"'a'", "'\\n'", "'\\0'", "'\\''", "'\"'", "'#'"};
inline constexpr std::string_view kEscapes[] = {"\\n", "\\t", "\\\"", "\\\\", "\\x41"};

// Each method appends to the string it is given and draws from the one generator, so the text
// depends on the order of the calls: topLevel() down through statement() and expr() to operand().
class CTextWriter {
 public:
  explicit CTextWriter(std::uint64_t seed) : r_(seed) {}

  // A second call on the same writer goes on from the generator's current state and so gives
  // different text.
  std::string make(std::size_t size) {
    std::string out;
    out.reserve(size + 4096);
    while (out.size() < size) topLevel(out);
    // The last piece usually runs past the size and is cut wherever that falls, even inside a
    // token.
    out.resize(size);
    // An empty string has no last byte to overwrite, hence the test.
    if (size > 0) out.back() = '\n';
    return out;
  }

 private:
  // One to three syllables, with a number after them one time in six: "buf", "len" and 7 make
  // buf_len7.
  void ident(std::string& o) {
    o += r_.pick(kSyllables);
    for (std::size_t i = r_.below(3); i > 0; --i) {
      o += '_';
      o += r_.pick(kSyllables);
    }
    if (r_.below(6) == 0) o += std::to_string(r_.below(100));
  }
  void constant(std::string& o) {
    // The count is drawn once, in the initialiser; in the condition it would be drawn anew each
    // turn.
    for (std::size_t i = 0, n = 1 + r_.below(3); i < n; ++i) {
      if (i) o += '_';
      for (char c : r_.pick(kSyllables)) o += static_cast<char>(c - 'a' + 'A');
    }
  }
  void number(std::string& o) {
    switch (r_.below(4)) {
      case 0:
        o += "0x" + std::to_string(r_.below(1 << 20)) + "u";
        break;
      case 1:
        o += std::to_string(r_.below(1000)) + "." + std::to_string(r_.below(1000));
        break;
      case 2:
        o += std::to_string(r_.below(100000)) + "UL";
        break;
      default:
        o += std::to_string(r_.below(4096));
    }
  }
  // Both bounds are included: 2 and 8 give 2 + below(7), so 2 to 8 words. hi must not be less than
  // lo, as the subtraction is unsigned.
  void words(std::string& o, std::size_t lo, std::size_t hi) {
    for (std::size_t i = 0, n = lo + r_.below(hi - lo + 1); i < n; ++i) {
      if (i) o += ' ';
      o += r_.pick(kWords);
    }
    // A little UTF-8, as real comments have.
    if (r_.below(30) == 0) o += " caf\xC3\xA9";
  }
  void string(std::string& o) {
    o += '"';
    // No pieces at all is possible and leaves the empty literal "".
    for (std::size_t i = r_.below(7); i > 0; --i) {
      o += r_.below(4) ? r_.pick(kWords) : r_.pick(kEscapes);
      // The blank also ends a \x41 escape, which would otherwise take in hex digits from a
      // following word.
      o += ' ';
    }
    o += '"';
  }
  void operand(std::string& o) {
    // Values 3 to 5 fall to the default, so half of the operands are identifiers.
    switch (r_.below(6)) {
      case 0:
        number(o);
        break;
      case 1:
        constant(o);
        break;
      case 2:
        o += r_.pick(kChars);
        break;
      default:
        ident(o);
    }
  }
  void expr(std::string& o) {
    operand(o);
    for (std::size_t i = r_.below(3); i > 0; --i) {
      o += r_.below(2) ? " + " : " == ";
      operand(o);
    }
  }
  void statement(std::string& o) {
    o += "  ";
    switch (r_.below(9)) {
      case 0:
        o += r_.pick(kTypes);
        o += ' ';
        ident(o);
        o += " = ";
        expr(o);
        o += ";\n";
        break;
      case 1:
        o += "if (";
        expr(o);
        o += ") return ";
        operand(o);
        o += ";\n";
        break;
      case 2:
        o += "printf(";
        string(o);
        o += ", ";
        ident(o);
        o += ");\n";
        break;
      case 3:
        ident(o);
        o += " = ";
        expr(o);
        o += ";  // ";
        words(o, 2, 8);
        // Without this newline the next statement would become part of the comment.
        o += '\n';
        break;
      case 4:
        o += "/* ";
        words(o, 3, 9);
        o += " */\n";
        break;
      case 5:
        o += "while (";
        expr(o);
        o += ") { ";
        ident(o);
        o += "--; }\n";
        break;
      case 6:
        // Only the look of C matters here: "else buf;" can come out, which no compiler would take.
        o += r_.pick(kKeywords);
        o += ' ';
        ident(o);
        o += ";\n";
        break;
      case 7:
        o += "char c = ";
        o += r_.pick(kChars);
        o += ";\n";
        break;
      default:
        o += "return ";
        expr(o);
        o += ";\n";
    }
  }
  void topLevel(std::string& o) {
    // Values 5 to 7 fall to the default, so three pieces in eight are functions.
    switch (r_.below(8)) {
      case 0:
        o += "#include <stdio.h>\n";
        break;
      case 1:
        o += "#define ";
        constant(o);
        o += ' ';
        number(o);
        o += '\n';
        break;
      case 2:
        o += "#define ";
        constant(o);
        // The backslash before the newline carries the directive on to the second line.
        o += "(x) \\\n  do { ";
        ident(o);
        o += "(x); } while (0)\n";
        break;
      case 3:
        o += "/*\n * ";
        words(o, 4, 12);
        o += "\n * ";
        words(o, 4, 12);
        o += "\n */\n";
        break;
      case 4:
        o += "// ";
        words(o, 3, 12);
        o += '\n';
        break;
      default:
        o += "static ";
        o += r_.pick(kTypes);
        o += ' ';
        ident(o);
        o += "(";
        o += r_.pick(kTypes);
        o += ' ';
        ident(o);
        o += ") {\n";
        // Two to 13 statements, the count drawn once before the first.
        for (std::size_t i = 2 + r_.below(12); i > 0; --i) statement(o);
        o += "}\n\n";
    }
  }

  Rng r_;
};

/// The same text on every call: 8 MiB, large enough that no cache holds it whole.
inline const std::string& cText() {
  // Built on the first call and kept until the program ends; a caller that wants to alter bytes
  // must take a copy, as BM_Subject does.
  static const std::string text = CTextWriter(1).make(8 << 20);
  return text;
}

/// The bundled C rule file, the one a run with examples/config as its rules reads: the
/// benchmarks measure the rules tinct ships, not a copy that could drift from them.
inline std::string bundledCRules() {
  // The build must define the macro as a string. Whether the file exists is left to the callers.
  return std::string(TINCT_SOURCE_DIR) + "/examples/config/c.conf";
}

}  // namespace tinct::bench
