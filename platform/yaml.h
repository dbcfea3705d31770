// Decoding of rule-file text: libyaml underneath, none of its types above.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tinct::yaml {

/// What a scalar or node resolves to under the YAML 1.1 rules for plain scalars.
enum class Kind {
  Text,     ///< a string: quoted, block, tagged !!str, or plain that reads as nothing else
  Null,     ///< ~, null, Null, NULL, nothing, or tagged !!null
  Bool,     ///< y, yes, true, on, n, no, false, off in their listed case forms
  Int,      ///< decimal, signed, 0x, 0o, 0b, leading-zero octal, underscores ignored
  Float,    ///< decimal forms with exponents, .inf, -.inf, .nan in their case forms
  Merge,    ///< the plain key <<
  List,     ///< a sequence; its items are never looked at
  Mapping,  ///< a mapping; its entries are never looked at
};

/// One resolved key or value.
struct Value {
  Kind kind = Kind::Null;
  std::string text;      ///< the scalar's text; empty for a list or mapping
  std::size_t line = 0;  ///< 1-based line where the node starts
};

/// One top-level entry of a rule file, in document order.
struct Entry {
  Value key;
  Value value;
};

/// The most problems an unmarshal report lists, one a line; beyond them it says how many
/// more there are, so that a file of millions of bad items still gives a report a person
/// reads.
inline constexpr std::size_t kListedProblems = 20;

/// Decodes the first document of `text`, handing each entry to `onEntry` as soon as it is
/// read, in document order; the decoder keeps none of them. Returns an empty string when the
/// document decodes, otherwise the reader's failure text, starting "yaml: ": a syntax error,
/// or once the whole document is read, the unmarshal problems. Entries handed out before a
/// failure are then not the file's rules.
std::string decodeEntries(std::string_view text, const std::function<void(Entry&&)>& onEntry);

/// The same, gathering the entries: on success fills `entries`, on failure leaves it empty.
std::string decodeEntries(std::string_view text, std::vector<Entry>& entries);

/// "an integer", "a boolean", "null", "a list", ...: the kind as a failure text names it.
const char* kindName(Kind kind);

}  // namespace tinct::yaml
