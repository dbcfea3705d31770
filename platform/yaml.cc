#include "platform/yaml.h"

#include <locale.h>
#include <yaml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/abort.h"

namespace tinct::yaml {
namespace {

constexpr std::string_view kCoreTagPrefix = "tag:yaml.org,2002:";

// libyaml rescans every open flow level for each token it reads, so a file's cost grows with
// its length times its nesting: a rule file as long as the read limit made of one list 500
// deep holding two million items took 5.5 s to read here, 100 deep 1.5 s. No rule file
// nests deeper than three, and stopping here keeps a hostile one cheap.
constexpr std::size_t kMaxDepth = 100;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Reads an unsigned magnitude with the base chosen by its prefix; a lone leading zero
// followed by more digits means octal, so "08" is not an integer at all.
bool parseMagnitude(std::string_view s, std::uint64_t& out) {
  unsigned base = 10;
  if (s.size() >= 2 && s[0] == '0') {
    char p = s[1];
    if (p == 'x' || p == 'X') {
      base = 16;
      s.remove_prefix(2);
    } else if (p == 'o' || p == 'O') {
      base = 8;
      s.remove_prefix(2);
    } else if (p == 'b' || p == 'B') {
      base = 2;
      s.remove_prefix(2);
    } else {
      base = 8;
      s.remove_prefix(1);
    }
  }
  if (s.empty()) return false;
  std::uint64_t value = 0;
  for (char c : s) {
    auto d = static_cast<unsigned>(digitValue(c));
    if (d >= base) return false;
    if (value > (UINT64_MAX - d) / base) return false;
    value = value * base + d;
  }
  out = value;
  return true;
}

bool isSignedInt(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::uint64_t magnitude = 0;
  if (!parseMagnitude(s, magnitude)) return false;
  constexpr auto kMax = static_cast<std::uint64_t>(INT64_MAX);
  return negative ? magnitude <= kMax + 1 : magnitude <= kMax;
}

bool isUnsignedInt(std::string_view s) {
  std::uint64_t magnitude = 0;
  return parseMagnitude(s, magnitude);
}

// Consumes one or more digits from the front of `s`.
bool eatDigits(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && isDigit(s[n])) ++n;
  s.remove_prefix(n);
  return n > 0;
}

bool eatExponent(std::string_view& s) {
  if (s.empty() || (s[0] != 'e' && s[0] != 'E')) return true;
  s.remove_prefix(1);
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  return eatDigits(s);
}

// [-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?
bool looksLikeFloat(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  if (!s.empty() && s[0] == '.') {
    s.remove_prefix(1);
    if (!eatDigits(s)) return false;
  } else {
    if (!eatDigits(s)) return false;
    if (!s.empty() && s[0] == '.') {
      s.remove_prefix(1);
      eatDigits(s);
    }
  }
  return eatExponent(s) && s.empty();
}

// A float that would read back as infinity is no number a rule file could mean. Read in the
// C locale, since the program's own locale may not use '.' as its decimal point.
bool fitsDouble(const std::string& s) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  double d = strtod_l(s.c_str(), nullptr, cLocale);
  return !std::isinf(d);
}

bool oneOf(std::string_view s, std::initializer_list<std::string_view> words) {
  for (auto w : words)
    if (s == w) return true;
  return false;
}

Kind resolvePlain(const std::string& s) {
  if (oneOf(s, {"", "~", "null", "Null", "NULL"})) return Kind::Null;
  if (oneOf(s, {"y",    "Y",    "yes",   "Yes",   "YES",   "n",  "N",  "no", "No",  "NO",  "true",
                "True", "TRUE", "false", "False", "FALSE", "on", "On", "ON", "off", "Off", "OFF"}))
    return Kind::Bool;
  if (oneOf(s, {".inf", ".Inf", ".INF", "+.inf", "+.Inf", "+.INF", "-.inf", "-.Inf", "-.INF",
                ".nan", ".NaN", ".NAN"}))
    return Kind::Float;
  if (s == "<<") return Kind::Merge;

  char first = s[0];
  if (first == '.') {
    std::string_view rest(s);
    rest.remove_prefix(1);
    if (eatDigits(rest) && eatExponent(rest) && rest.empty() && fitsDouble(s)) return Kind::Float;
    return Kind::Text;
  }
  if (first != '+' && first != '-' && !isDigit(first)) return Kind::Text;

  std::string p;
  p.reserve(s.size());
  for (char c : s)
    if (c != '_') p += c;
  if (isSignedInt(p) || isUnsignedInt(p)) return Kind::Int;
  if (looksLikeFloat(p) && fitsDouble(p)) return Kind::Float;
  return Kind::Text;
}

Kind resolveScalar(const yaml_event_t& event, const std::string& s) {
  const auto& scalar = event.data.scalar;
  if (scalar.tag != nullptr) {
    std::string_view tag(reinterpret_cast<const char*>(scalar.tag));
    if (tag == "!") return Kind::Text;
    if (tag.starts_with(kCoreTagPrefix)) {
      auto name = tag.substr(kCoreTagPrefix.size());
      if (name == "str" || name == "binary") return Kind::Text;
      if (name == "null") return Kind::Null;
      if (name == "bool") return Kind::Bool;
      if (name == "int") return Kind::Int;
      if (name == "float") return Kind::Float;
    }
  }
  if (scalar.style != YAML_PLAIN_SCALAR_STYLE) return Kind::Text;
  return resolvePlain(s);
}

// Per kind, in the enum's order: the tag a YAML reader's report gives it, and the name a
// type mismatch calls it by.
struct KindNames {
  const char* tag;
  const char* name;
};
constexpr KindNames kKindNames[] = {
    {"str", "text"},
    {"null", "null"},
    {"bool", "a boolean"},
    {"int", "an integer"},
    {"float", "a floating-point number"},
    {"merge", "a merge key"},
    {"seq", "a list"},
    {"map", "a mapping"},
};
static_assert(std::size(kKindNames) == static_cast<std::size_t>(Kind::Mapping) + 1);

const char* tagName(Kind kind) {
  return kKindNames[static_cast<std::size_t>(kind)].tag;
}

// The 1-based line holding byte `offset` of `text`, its breaks counted as libyaml counts
// them in its marks: LF, CR, CR LF, and U+0085, U+2028 and U+2029.
std::size_t lineAtOffset(std::string_view text, std::size_t offset, yaml_encoding_t encoding) {
  offset = std::min(offset, text.size());
  const bool utf16 = encoding == YAML_UTF16LE_ENCODING || encoding == YAML_UTF16BE_ENCODING;
  const std::size_t width = utf16 ? 2 : 1;
  // The code unit at byte i, or the byte itself in UTF-8.
  auto unit = [&](std::size_t i) -> unsigned {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (!utf16) return b(i);
    return encoding == YAML_UTF16LE_ENCODING ? b(i) | b(i + 1) << 8 : b(i) << 8 | b(i + 1);
  };
  // Whether a break starts at byte i; a CR LF counts once, at its LF.
  auto breakAt = [&](std::size_t i) {
    unsigned u = unit(i);
    if (u == '\r') return i + 2 * width > offset || unit(i + width) != '\n';
    if (u == '\n') return true;
    if (utf16) return u == 0x85 || u == 0x2028 || u == 0x2029;
    if (u == 0xC2) return i + 2 <= offset && unit(i + 1) == 0x85;
    return u == 0xE2 && i + 3 <= offset && unit(i + 1) == 0x80 &&
           (unit(i + 2) == 0xA8 || unit(i + 2) == 0xA9);
  };
  std::size_t line = 1;
  for (std::size_t i = 0; i + width <= offset; i += width)
    if (breakAt(i)) ++line;
  return line;
}

// Scalar text is shared between an anchor and every alias of it, so aliasing copies nothing
// until an entry is handed out.
using SharedText = std::shared_ptr<const std::string>;

struct Node {
  Kind kind = Kind::Null;
  SharedText text;
  std::size_t line = 0;
};

std::string_view textOf(const Node& n) {
  return n.text ? std::string_view(*n.text) : "";
}

// What a node leaves behind once read: enough for an alias to stand in for it later, and for
// a list item to yield its entry, without keeping any collection's content.
struct Summary {
  Node self;
  Node key;
  Node value;
};

enum class Role { RootMapping, RootList, Mapping };

// One open collection whose direct children matter. Collections whose children do not matter
// are only counted in `hidden`, so deep nesting costs a counter rather than a frame.
struct Frame {
  Role role = Role::Mapping;
  std::string anchor;
  Summary summary;
  bool atValue = false;
  Node pendingKey;
  int slot = 0;  // 1: the pending key is "key", 2: it is "value"
  std::size_t hidden = 0;
  Node hiddenStart;
};

class Decoder {
 public:
  Decoder(std::string_view text, const std::function<void(Entry&&)>& onEntry)
      : text_(text),
        onEntry_(onEntry),
        // Without aliases the texts handed out never outgrow the input, so only a file
        // that multiplies a long scalar through aliases comes near this.
        textBudget_(1024 * 1024 + 8 * text.size()) {
    if (yaml_parser_initialize(&parser_) == 0) outOfMemory();
    static const unsigned char kEmpty[] = "";
    const auto* data = text.empty() ? kEmpty : reinterpret_cast<const unsigned char*>(text.data());
    yaml_parser_set_input_string(&parser_, data, text.size());
  }
  ~Decoder() { yaml_parser_delete(&parser_); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  std::string run() {
    while (true) {
      yaml_event_t event;
      if (!yaml_parser_parse(&parser_, &event)) return parseFailure();
      std::string failure;
      bool done = false;
      switch (event.type) {
        case YAML_DOCUMENT_END_EVENT:
        case YAML_STREAM_END_EVENT:
          done = true;
          break;
        case YAML_SCALAR_EVENT:
          onScalar(event);
          break;
        case YAML_ALIAS_EVENT:
          failure = onAlias(event);
          break;
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT:
          if (++depth_ > kMaxDepth) {
            failure = "yaml: line " + std::to_string(lineOf(event)) + ": exceeded max depth of " +
                      std::to_string(kMaxDepth);
            break;
          }
          onCollectionStart(event,
                            event.type == YAML_SEQUENCE_START_EVENT ? Kind::List : Kind::Mapping);
          break;
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
          --depth_;
          onCollectionEnd();
          break;
        default:
          break;
      }
      yaml_event_delete(&event);
      if (failure.empty() && textBudget_ < 0)
        failure = "yaml: document contains excessive aliasing";
      if (!failure.empty()) return failure;
      if (done) break;
    }
    if (problemCount_ == 0) return {};
    std::string out = "yaml: unmarshal errors:";
    for (const auto& p : problems_) out += "\n  " + p;
    if (problemCount_ > problems_.size())
      out += "\n  and " + std::to_string(problemCount_ - problems_.size()) + " more";
    return out;
  }

 private:
  std::string parseFailure() const {
    if (parser_.error == YAML_MEMORY_ERROR) outOfMemory();
    std::string problem = parser_.problem != nullptr ? parser_.problem : "";
    if (problem.empty()) problem = "unknown problem parsing YAML content";
    // The reader, which decodes the text ahead of the scanner, gives the offset of the
    // character it refused and leaves the mark where the scanner stood.
    std::size_t line = parser_.error == YAML_READER_ERROR
                           ? lineAtOffset(text_, parser_.problem_offset, parser_.encoding)
                           : parser_.problem_mark.line + 1;
    return "yaml: line " + std::to_string(line) + ": " + problem;
  }

  static std::size_t lineOf(const yaml_event_t& event) { return event.start_mark.line + 1; }

  static std::string anchorOf(const yaml_char_t* anchor) {
    return anchor != nullptr ? reinterpret_cast<const char*>(anchor) : "";
  }

  // Hands a node out of the decoder; the copy of its text is charged to the budget.
  Value emit(const Node& n) {
    auto text = textOf(n);
    textBudget_ -= static_cast<long long>(text.size());
    return Value{n.kind, std::string(text), n.line};
  }

  void cannotUnmarshal(const Node& n, const char* into) {
    // Only the listed ones are worded; the rest are counted.
    if (++problemCount_ > kListedProblems) return;
    std::string out = "line " + std::to_string(n.line) + ": cannot unmarshal !!" + tagName(n.kind);
    if (n.kind != Kind::List && n.kind != Kind::Mapping) {
      out += " `";
      // The problems are lines of one report, each quoting at most the beginning of a long
      // scalar, as a long pattern is quoted.
      out += shownInReport(shortenedForReport(emit(n).text, "`"));
    }
    out += " into a rule ";
    out += into;
    problems_.push_back(std::move(out));
  }

  // True when the next node is a direct child of the innermost frame that watches its children.
  bool direct() const { return !stack_.empty() && stack_.back().hidden == 0; }

  void onScalar(const yaml_event_t& event) {
    const auto& scalar = event.data.scalar;
    auto text = std::make_shared<const std::string>(reinterpret_cast<const char*>(scalar.value),
                                                    scalar.length);
    Summary s;
    s.self = {resolveScalar(event, *text), std::move(text), lineOf(event)};
    if (scalar.anchor != nullptr) anchors_[anchorOf(scalar.anchor)] = s;
    place(s);
  }

  std::string onAlias(const yaml_event_t& event) {
    auto name = anchorOf(event.data.alias.anchor);
    auto it = anchors_.find(name);
    if (it == anchors_.end())
      return "yaml: line " + std::to_string(lineOf(event)) + ": unknown anchor '" + name +
             "' referenced";
    place(it->second);
    return {};
  }

  void onCollectionStart(const yaml_event_t& event, Kind kind) {
    const yaml_char_t* rawAnchor =
        kind == Kind::List ? event.data.sequence_start.anchor : event.data.mapping_start.anchor;
    Summary s;
    s.self = {kind, nullptr, lineOf(event)};
    s.key = s.value = {Kind::Null, nullptr, s.self.line};
    std::string anchor = anchorOf(rawAnchor);
    // Registered at once so that an alias inside the collection to the collection itself
    // still resolves, as it would in a full load.
    if (!anchor.empty()) anchors_[anchor] = s;

    bool root = stack_.empty() && !rootSeen_;
    bool itemOfRootList = direct() && stack_.back().role == Role::RootList;
    if (root || (kind == Kind::Mapping && (itemOfRootList || !anchor.empty()))) {
      rootSeen_ = true;
      Role role = kind == Kind::List ? Role::RootList : root ? Role::RootMapping : Role::Mapping;
      Frame& frame = stack_.emplace_back();
      frame.role = role;
      frame.anchor = std::move(anchor);
      frame.summary = std::move(s);
      return;
    }
    if (stack_.empty()) return;
    Frame& top = stack_.back();
    if (top.hidden++ == 0) top.hiddenStart = s.self;
  }

  void onCollectionEnd() {
    if (stack_.empty()) return;
    Frame& top = stack_.back();
    if (top.hidden > 0) {
      if (--top.hidden == 0) deliver(top, Summary{top.hiddenStart, {}, {}});
      return;
    }
    Frame done = std::move(stack_.back());
    stack_.pop_back();
    if (!done.anchor.empty()) anchors_[done.anchor] = done.summary;
    if (direct()) deliver(stack_.back(), done.summary);
  }

  void place(const Summary& s) {
    if (stack_.empty()) {
      if (!rootSeen_) {
        rootSeen_ = true;
        if (s.self.kind != Kind::Null) cannotUnmarshal(s.self, "mapping");
      }
      return;
    }
    if (direct()) deliver(stack_.back(), s);
  }

  void deliver(Frame& f, const Summary& s) {
    if (f.role == Role::RootList) {
      switch (s.self.kind) {
        case Kind::Mapping:
          onEntry_({emit(s.key), emit(s.value)});
          break;
        case Kind::Null: {
          // The item stands for an entry with nothing in it, not for a key spelled "~".
          Value none{Kind::Null, "", s.self.line};
          onEntry_({none, none});
          break;
        }
        default:
          cannotUnmarshal(s.self, "entry");
          break;
      }
      return;
    }
    if (!f.atValue) {
      f.atValue = true;
      f.pendingKey = s.self;
      f.slot = 0;
      if (s.self.kind == Kind::Text) {
        auto text = textOf(s.self);
        f.slot = text == "key" ? 1 : text == "value" ? 2 : 0;
      }
      return;
    }
    f.atValue = false;
    if (f.slot == 1) f.summary.key = s.self;
    if (f.slot == 2) f.summary.value = s.self;
    if (f.role == Role::RootMapping) onEntry_({emit(f.pendingKey), emit(s.self)});
  }

  std::string_view text_;
  const std::function<void(Entry&&)>& onEntry_;
  yaml_parser_t parser_;
  std::vector<Frame> stack_;
  std::unordered_map<std::string, Summary> anchors_;
  std::vector<std::string> problems_;  // the first kListedProblems
  std::size_t problemCount_ = 0;
  bool rootSeen_ = false;
  std::size_t depth_ = 0;
  long long textBudget_;
};

}  // namespace

std::string decodeEntries(std::string_view text, const std::function<void(Entry&&)>& onEntry) {
  Decoder decoder(text, onEntry);
  return decoder.run();
}

std::string decodeEntries(std::string_view text, std::vector<Entry>& entries) {
  entries.clear();
  std::string failure =
      decodeEntries(text, [&entries](Entry&& entry) { entries.push_back(std::move(entry)); });
  if (!failure.empty()) entries.clear();
  return failure;
}

const char* kindName(Kind kind) {
  return kKindNames[static_cast<std::size_t>(kind)].name;
}

}  // namespace tinct::yaml
