#include "platform/reach.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <utility>

namespace tinct {
namespace {

// Bounds past this are as good as none for a search cut short, and keep the sums and
// products below from overflowing.
constexpr std::size_t kFar = std::size_t{1} << 32;

std::size_t add(std::size_t a, std::size_t b) {
  return a >= kFar || b >= kFar || a + b >= kFar ? Reach::kUnbounded : a + b;
}

std::size_t times(std::size_t a, std::size_t k) {
  if (a == 0 || k == 0) return 0;
  if (a >= kFar || k >= kFar || a > kFar / k) return Reach::kUnbounded;
  return a * k;
}

// Whether a newline is in a set of characters: surely, surely not, or not known.
enum class Has { No, Yes, Maybe };

using Bytes = std::bitset<256>;

// Byte values: every byte of a character from U+0080 up, lead or continuation, is one of
// these, and no pair of them is a newline.
const Bytes kHigh = [] {
  Bytes b;
  for (unsigned v = 0x80; v < 256; ++v) b.set(v);
  return b;
}();

Bytes range(unsigned lo, unsigned hi) {
  Bytes b;
  for (unsigned v = lo; v <= hi && v < 256; ++v) b.set(v);
  return b;
}

// Every byte value, or every one but the newline.
Bytes anyByte(bool newline) {
  Bytes b = Bytes().set();
  if (!newline) b.reset('\n');
  return b;
}

const Bytes kDigits = range('0', '9');
const Bytes kWord = [] {
  Bytes b;
  for (unsigned v = 0; v < 0x80; ++v) b[v] = isWordByte(static_cast<unsigned char>(v));
  return b;
}();
// The engine's \s, and the vertical tab, which it leaves out, for good measure.
const Bytes kSpace = range('\t', '\r') | range(' ', ' ');
const Bytes kLetters = range('A', 'Z') | range('a', 'z');
const Bytes kBlank = range('\t', '\t') | range(' ', ' ');

// What one piece of a pattern does on any way through it.
struct Part {
  bool startOnly = false;   // it passes \A on every way through
  std::size_t newline = 0;  // the most newline bytes it may take
  std::size_t longest = 0;
  // The byte values it may take anywhere, first and last, and right before a newline it
  // also takes; and whether it may take none at all.
  Bytes bytes, first, last, beforeNewline;
  bool empty = true;
  // The first bytes of the ways that pass no \b before them, and whether an empty way
  // passes none: a match can start with any other first byte only at a word boundary.
  Bytes firstFree;
  bool emptyFree = true;
  // How every way through it begins. Zero: it takes no byte at all. Run: one byte of
  // runLead, then only bytes of run. Full: such a run, then a byte of runEnd. Bad: no such
  // shape is known. runLead is ASCII and shares no byte with run, nor runEnd in Full.
  enum class Form : std::uint8_t { Zero, Run, Full, Bad };
  Form form = Form::Zero;
  Bytes runLead, run, runEnd;
};

bool ascii(const Bytes& set) {
  return (set & kHigh).none();
}

// Keeps the shape's promise that no byte of a run may also begin or end it.
Part& checkedRun(Part& p) {
  if ((p.runLead & p.run).any() || (p.form == Part::Form::Full && (p.runEnd & p.run).any()))
    p.form = Part::Form::Bad;
  return p;
}

// One character of the given byte values; the bytes within a character of several are
// never a newline, so they add nothing before one.
Part one(const Bytes& set, std::size_t newline, std::size_t longest) {
  Part p;
  p.newline = newline;
  p.longest = longest;
  p.bytes = p.first = p.last = p.firstFree = set;
  p.empty = false;
  p.emptyFree = false;
  // A character of one ASCII byte on every way may lead a run.
  p.form = Part::Form::Bad;
  if (longest == 1 && ascii(set)) {
    p.form = Part::Form::Run;
    p.runLead = set;
  }
  return p;
}

Part concat(Part a, const Part& b) {
  using Form = Part::Form;
  if (a.form == Form::Zero) {
    // What b may begin with begins the whole, unless b may also take nothing.
    if (b.form != Form::Zero && b.empty) {
      a.form = Form::Bad;
    } else {
      a.form = b.form;
      a.runLead = b.runLead;
      a.run = b.run;
      a.runEnd = b.runEnd;
    }
  } else if (a.form == Form::Run && b.form != Form::Zero) {
    // A part that must take a byte, none of whose first bytes is in the run, ends it; any
    // other adds all its bytes to the run. So does one that starts only with blanks: an
    // end found at every indentation would tell little.
    if (!b.empty && (b.first & a.run).none() && ascii(b.first) && (b.first & ~kBlank).any()) {
      a.form = Form::Full;
      a.runEnd = b.first;
    } else {
      a.run |= b.bytes;
    }
    checkedRun(a);
  }
  a.startOnly = a.startOnly || b.startOnly;
  a.newline = add(a.newline, b.newline);
  a.longest = add(a.longest, b.longest);
  a.beforeNewline |= b.beforeNewline;
  if (b.first['\n']) a.beforeNewline |= a.last;
  if (a.empty) a.first |= b.first;
  if (a.emptyFree) a.firstFree |= b.firstFree;
  a.last = b.empty ? a.last | b.last : b.last;
  a.bytes |= b.bytes;
  a.empty = a.empty && b.empty;
  a.emptyFree = a.emptyFree && b.emptyFree;
  return a;
}

Part either(Part a, const Part& b) {
  using Form = Part::Form;
  if (a.form != b.form || a.form == Form::Bad) {
    a.form = Form::Bad;
  } else if (a.form != Form::Zero) {
    a.runLead |= b.runLead;
    a.run |= b.run;
    a.runEnd |= b.runEnd;
    checkedRun(a);
  }
  a.startOnly = a.startOnly && b.startOnly;
  a.newline = std::max(a.newline, b.newline);
  a.longest = std::max(a.longest, b.longest);
  a.bytes |= b.bytes;
  a.first |= b.first;
  a.last |= b.last;
  a.beforeNewline |= b.beforeNewline;
  a.firstFree |= b.firstFree;
  a.empty = a.empty || b.empty;
  a.emptyFree = a.emptyFree || b.emptyFree;
  return a;
}

Part repeated(Part p, std::size_t least, std::size_t most) {
  if (most == 0) return Part{};  // x{0}: the empty string only
  // Taken at least once, a shape that ends holds; a run repeated would hold its lead again.
  using Form = Part::Form;
  if (p.form != Form::Zero && !(least >= 1 && (p.form == Form::Full || most == 1)))
    p.form = Form::Bad;
  p.startOnly = p.startOnly && least >= 1;
  auto scaled = [most](std::size_t n) {
    return most == Reach::kUnbounded ? (n == 0 ? 0 : Reach::kUnbounded) : times(n, most);
  };
  p.longest = scaled(p.longest);
  p.newline = scaled(p.newline);
  // One repetition's last byte may be followed by the next one's first.
  if (most >= 2 && p.first['\n']) p.beforeNewline |= p.last;
  p.empty = p.empty || least == 0;
  p.emptyFree = p.emptyFree || least == 0;
  return p;
}

struct Flags {
  bool fold = false;       // i
  bool multiLine = false;  // m
  bool dotAll = false;     // s
};

// Reads a pattern the engine has already accepted; anything it does not know stops it.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  bool read(Part& whole) {
    Flags flags;
    whole = alternation(flags);
    return ok_ && at_ == s_.size();
  }

 private:
  bool more() const { return ok_ && at_ < s_.size(); }
  char peek() const { return s_[at_]; }
  void fail() { ok_ = false; }

  Part alternation(Flags& flags) {
    Part p = sequence(flags);
    while (more() && peek() == '|') {
      ++at_;
      p = either(p, sequence(flags));
    }
    return p;
  }

  Part sequence(Flags& flags) {
    Part p;
    while (more() && peek() != '|' && peek() != ')') {
      Part atom;
      quoted_ = false;
      const bool flagGroup = !this->atom(flags, atom);
      // After a flag group or a quoted run the engine repeats what this reading does not: the
      // atom before the group (or before an empty run), or only the run's last character.
      if ((flagGroup || quoted_) && more() &&
          (peek() == '*' || peek() == '+' || peek() == '?' || peek() == '{'))
        fail();
      if (flagGroup) continue;
      while (more() && repetition(atom)) {
      }
      p = concat(p, atom);
    }
    return p;
  }

  // A repetition operator after an atom, applied to it; false when none follows. A lazy
  // `?` reads as one more optional repetition, which bounds the same.
  bool repetition(Part& atom) {
    const char c = peek();
    if (c == '*' || c == '+' || c == '?') {
      ++at_;
      atom = repeated(atom, c == '+' ? 1 : 0, c == '?' ? 1 : Reach::kUnbounded);
      return true;
    }
    if (c != '{') return false;
    // `{n}`, `{n,}`, `{n,m}`; anything else is a literal brace, read as an atom.
    std::size_t i = at_ + 1, least = 0, most = 0;
    if (!number(i, least)) return false;
    if (i < s_.size() && s_[i] == ',') {
      ++i;
      if (i < s_.size() && s_[i] == '}') {
        most = Reach::kUnbounded;
      } else if (!number(i, most)) {
        return false;
      }
    } else {
      most = least;
    }
    if (i >= s_.size() || s_[i] != '}') return false;
    at_ = i + 1;
    atom = repeated(atom, least, most);
    return true;
  }

  bool number(std::size_t& i, std::size_t& value) const {
    const std::size_t from = i;
    // The engine reads a count with a leading zero as no count, and the brace as a literal.
    if (i + 1 < s_.size() && s_[i] == '0' && s_[i + 1] >= '0' && s_[i + 1] <= '9') return false;
    value = 0;
    while (i < s_.size() && s_[i] >= '0' && s_[i] <= '9' && i - from < 6)
      value = value * 10 + static_cast<std::size_t>(s_[i++] - '0');
    return i > from && (i >= s_.size() || s_[i] < '0' || s_[i] > '9');
  }

  // One atom into `p`; false for a group that only sets flags.
  bool atom(Flags& flags, Part& p) {
    const char c = peek();
    switch (c) {
      case '(':
        return group(flags, p);
      case '.':
        ++at_;
        p = one(anyByte(flags.dotAll), flags.dotAll, 4);
        return true;
      case '^':
        ++at_;
        p = {};
        p.startOnly = !flags.multiLine;
        return true;
      case '$':
        ++at_;
        p = {};
        return true;
      case '[':
        p = charClass(flags);
        return true;
      case '\\':
        p = escape(flags);
        return true;
      case '*':
      case '+':
      case '?':
        fail();  // a repetition of nothing; the engine refuses it
        return true;
      default: {
        const std::uint32_t ch = character();
        p = literal(flags, ch);
        return true;
      }
    }
  }

  Part literal(const Flags& flags, std::uint32_t ch) const {
    // A folded letter may be matched by another of a different length (k and the Kelvin
    // sign): any character's four bytes, and any letter for a character from U+0080 up.
    Bytes set = ch < 0x80 ? Bytes().set(ch) : kHigh;
    if (flags.fold) set |= kHigh | kLetters;
    return one(set, ch == '\n', flags.fold ? 4 : width(ch));
  }

  static std::size_t width(std::uint32_t ch) {
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
  }

  // One UTF-8 character of the pattern, as a code point.
  std::uint32_t character() {
    const auto b = static_cast<unsigned char>(s_[at_]);
    std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (b >= 0x80 && b < 0xC0) len = 1;
    if (at_ + len > s_.size()) {
      fail();
      return 0;
    }
    std::uint32_t ch = len == 1 ? b : b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k)
      ch = (ch << 6) | (static_cast<unsigned char>(s_[at_ + k]) & 0x3F);
    at_ += len;
    return ch;
  }

  bool group(Flags& flags, Part& p) {
    ++at_;  // (
    Flags inner = flags;
    if (at_ < s_.size() && peek() == '?') {
      ++at_;
      if (at_ < s_.size() && (peek() == 'P' || peek() == '<')) {
        // A named group: (?P<name>...) or (?<name>...).
        if (peek() == 'P') ++at_;
        if (at_ >= s_.size() || peek() != '<') {
          fail();
          return true;
        }
        const std::size_t close = s_.find('>', at_);
        if (close == std::string_view::npos) {
          fail();
          return true;
        }
        at_ = close + 1;
      } else {
        bool negated = false;
        for (;;) {
          if (at_ >= s_.size()) {
            fail();
            return true;
          }
          const char f = s_[at_++];
          if (f == ':') break;
          if (f == ')') {
            flags = inner;  // (?flags) holds to the end of the enclosing group
            return false;
          }
          if (f == '-' && !negated) {
            negated = true;
            continue;
          }
          bool* flag = f == 'i'   ? &inner.fold
                       : f == 'm' ? &inner.multiLine
                       : f == 's' ? &inner.dotAll
                                  : nullptr;
          if (f == 'U') continue;  // laziness swapped: the same ways through
          if (flag == nullptr) {
            fail();
            return true;
          }
          *flag = !negated;
        }
      }
    }
    p = alternation(inner);
    if (!more() || peek() != ')') {
      fail();
      return true;
    }
    ++at_;
    return true;
  }

  // An escape outside a class.
  Part escape(const Flags& flags) {
    ++at_;  // backslash
    if (at_ >= s_.size()) {
      fail();
      return {};
    }
    const char c = s_[at_];
    switch (c) {
      case 'A': {
        ++at_;
        Part p;
        p.startOnly = true;
        return p;
      }
      case 'b': {
        ++at_;
        Part p;
        p.emptyFree = false;
        return p;
      }
      case 'z':
      case 'B':
        ++at_;
        return {};
      case 'C':
        ++at_;
        return one(Bytes().set(), 1, 1);
      case 'd':
      case 'w':
        ++at_;
        return one((c == 'd' ? kDigits : kWord) | (flags.fold ? kHigh : Bytes()), 0,
                   flags.fold ? 4u : 1u);
      case 's':
        ++at_;
        return one(kSpace, 1, 1);
      case 'D':
      case 'W':
        ++at_;
        return one(~(c == 'D' ? kDigits : kWord), 1, 4);
      case 'S':
        ++at_;
        return one(~kSpace, 0, 4);
      case 'p':
      case 'P': {
        const Has has = property();
        return one(anyByte(has != Has::No), has != Has::No, 4);
      }
      case 'Q': {
        ++at_;
        quoted_ = true;
        Part run;
        while (at_ < s_.size() && s_.substr(at_, 2) != "\\E")
          run = concat(run, literal(flags, character()));
        if (at_ < s_.size()) at_ += 2;
        return run;
      }
      default: {
        std::uint32_t ch = 0;
        if (!escapedCharacter(ch)) {
          fail();
          return {};
        }
        return literal(flags, ch);
      }
    }
  }

  // After the backslash: a character written as an escape. False for one not known.
  bool escapedCharacter(std::uint32_t& ch) {
    const char c = s_[at_];
    switch (c) {
      case 'a':
        ch = 7;
        ++at_;
        return true;
      case 'f':
        ch = 12;
        ++at_;
        return true;
      case 't':
        ch = 9;
        ++at_;
        return true;
      case 'n':
        ch = 10;
        ++at_;
        return true;
      case 'r':
        ch = 13;
        ++at_;
        return true;
      case 'v':
        ch = 11;
        ++at_;
        return true;
      case 'x': {
        ++at_;
        std::size_t digits = 2, close = 0;
        if (at_ < s_.size() && s_[at_] == '{') {
          close = s_.find('}', at_);
          if (close == std::string_view::npos) return false;
          ++at_;
          digits = close - at_;
          if (digits == 0 || digits > 8) return false;
        }
        if (at_ + digits > s_.size()) return false;
        ch = 0;
        for (std::size_t k = 0; k < digits; ++k) {
          const int d = hex(s_[at_ + k]);
          if (d < 0) return false;
          ch = ch * 16 + static_cast<std::uint32_t>(d);
        }
        at_ += digits + (close != 0 ? 1 : 0);
        return true;
      }
      default:
        break;
    }
    if (c >= '0' && c <= '7') {
      // Octal, up to three digits (a lone 1 to 7 would be a back-reference, refused).
      ch = 0;
      std::size_t k = 0;
      while (k < 3 && at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '7') {
        ch = ch * 8 + static_cast<std::uint32_t>(s_[at_++] - '0');
        ++k;
      }
      return true;
    }
    const auto b = static_cast<unsigned char>(c);
    // Punctuation stands for itself; a letter or digit not handled above is not known.
    if (b < 0x80 && !std::isalnum(b) && b != '_') {
      ch = b;
      ++at_;
      return true;
    }
    return false;
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // \p or \P with its name, from the letter on: whether it holds the newline. Only a
  // positive property whose name cannot name the control characters (Cc, C, Common, Any)
  // is known to leave it out.
  Has property() {
    const bool negated = s_[at_] == 'P';
    ++at_;
    if (at_ >= s_.size()) {
      fail();
      return Has::Maybe;
    }
    std::string_view name;
    if (s_[at_] == '{') {
      const std::size_t close = s_.find('}', at_);
      if (close == std::string_view::npos) {
        fail();
        return Has::Maybe;
      }
      name = s_.substr(at_ + 1, close - at_ - 1);
      at_ = close + 1;
    } else {
      name = s_.substr(at_, 1);
      ++at_;
    }
    if (negated || name.empty() || name[0] == '^' || name[0] == 'C' || name[0] == 'A')
      return Has::Maybe;
    return Has::No;
  }

  // A bracketed class: any one character, up to four bytes; whether the newline is in it.
  Part charClass(const Flags& flags) {
    ++at_;  // [
    bool negated = false;
    if (at_ < s_.size() && s_[at_] == '^') {
      negated = true;
      ++at_;
    }
    bool yes = false, maybe = false, ascii = true;
    auto note = [&](Has h) {
      yes = yes || h == Has::Yes;
      maybe = maybe || h == Has::Maybe;
    };
    // The byte values of the characters listed: at most `over`, at least `under`. A
    // negated class takes the bytes of any character not surely listed.
    Bytes over, under;
    auto list = [&](const Bytes& most, const Bytes& least) {
      over |= most;
      under |= least;
    };
    bool first = true;
    for (;;) {
      if (at_ >= s_.size()) {
        fail();
        return {};
      }
      if (s_[at_] == ']' && !first) {
        ++at_;
        break;
      }
      first = false;
      if (s_.substr(at_, 2) == "[:") {
        const std::size_t close = s_.find(":]", at_ + 2);
        if (close == std::string_view::npos) {
          fail();
          return {};
        }
        std::string_view name = s_.substr(at_ + 2, close - at_ - 2);
        at_ = close + 2;
        bool neg = !name.empty() && name[0] == '^';
        if (neg) name.remove_prefix(1);
        const bool holds = name == "space" || name == "cntrl" || name == "ascii";
        note(holds != neg ? Has::Yes : Has::No);
        if (neg) ascii = false;
        Bytes named;
        if (!posixClass(name, named)) {
          fail();
          return {};
        }
        list(neg ? ~named : named, neg ? ~named : named);
        continue;
      }
      std::uint32_t lo = 0;
      if (s_[at_] == '\\') {
        ++at_;
        if (at_ >= s_.size()) {
          fail();
          return {};
        }
        const char e = s_[at_];
        if (e == 'd' || e == 'w' || e == 's' || e == 'D' || e == 'W' || e == 'S') {
          ++at_;
          note(e == 's' || e == 'D' || e == 'W' ? Has::Yes : Has::No);
          if (e == 'D' || e == 'W' || e == 'S') ascii = false;
          const Bytes& base = e == 'd' || e == 'D'   ? kDigits
                              : e == 'w' || e == 'W' ? kWord
                                                     : kSpace;
          const Bytes set = e == 'd' || e == 'w' || e == 's' ? base : ~base;
          list(set, set);
          continue;
        }
        if (e == 'p' || e == 'P') {
          const Has has = property();
          note(has);
          ascii = false;
          list(anyByte(has != Has::No), Bytes());
          continue;
        }
        if (!escapedCharacter(lo)) {
          fail();
          return {};
        }
      } else {
        lo = character();
      }
      std::uint32_t hi = lo;
      if (at_ + 1 < s_.size() && s_[at_] == '-' && s_[at_ + 1] != ']') {
        ++at_;
        if (s_[at_] == '\\') {
          ++at_;
          if (at_ >= s_.size() || !escapedCharacter(hi)) {
            fail();
            return {};
          }
        } else {
          hi = character();
        }
      }
      note(lo <= '\n' && '\n' <= hi ? Has::Yes : Has::No);
      if (hi >= 0x80) ascii = false;
      const Bytes low = lo < 0x80 ? range(lo, std::min<std::uint32_t>(hi, 0x7F)) : Bytes();
      list(hi >= 0x80 ? low | kHigh : low, low);
    }
    if (!ok_) return {};
    const bool newline = negated ? !yes : (yes || maybe);
    const std::size_t longest = ascii && !negated && !flags.fold ? 1 : 4;
    // Folded, a letter may be matched by its other case or a character from U+0080 up,
    // and such a character by an ASCII letter; a negated class is judged unfolded, which
    // leaves out fewer.
    Bytes set = negated ? ~under | kHigh : over;
    if (!negated && flags.fold && ((set & kLetters).any() || (set & kHigh).any()))
      set |= kLetters | kHigh;
    if (!newline) set.reset('\n');
    return one(set, newline, longest);
  }

  // The ASCII characters of a named class; false for a name not known.
  static bool posixClass(std::string_view name, Bytes& set) {
    const Bytes upper = range('A', 'Z'), lower = range('a', 'z');
    const std::pair<std::string_view, Bytes> kNamed[] = {
        {"alnum", kDigits | kLetters},
        {"alpha", kLetters},
        {"ascii", range(0, 0x7F)},
        {"blank", kBlank},
        {"cntrl", range(0, 0x1F) | range(0x7F, 0x7F)},
        {"digit", kDigits},
        {"graph", range('!', '~')},
        {"lower", lower},
        {"print", range(' ', '~')},
        {"punct", range('!', '/') | range(':', '@') | range('[', '`') | range('{', '~')},
        {"space", kSpace},
        {"upper", upper},
        {"word", kWord},
        {"xdigit", kDigits | range('A', 'F') | range('a', 'f')},
    };
    for (const auto& [n, s] : kNamed) {
      if (n == name) {
        set = s;
        return true;
      }
    }
    return false;
  }

  std::string_view s_;
  std::size_t at_ = 0;
  bool ok_ = true;
  bool quoted_ = false;  // the atom just read was a \Q...\E run
};

}  // namespace

Reach reachOf(std::string_view pattern) {
  Part whole;
  Reader reader(pattern);
  if (!reader.read(whole)) return {};
  Reach r;
  r.startOnly = whole.startOnly;
  r.newlines = whole.newline;
  r.longest = whole.longest;
  r.bytes = whole.bytes;
  r.beforeNewline = whole.beforeNewline;
  if (!whole.empty) {
    r.leadFree = whole.firstFree;
    r.leadAtBoundary = whole.first & ~whole.firstFree;
    r.nonEmpty = true;
    if (whole.form == Part::Form::Full) {
      r.leadRun = true;
      r.runLead = whole.runLead;
      r.run = whole.run;
      r.runEnd = whole.runEnd;
    }
  }
  return r;
}

}  // namespace tinct
