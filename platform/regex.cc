#include "platform/regex.h"

#include <re2/re2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tinct {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Length of the valid UTF-8 sequence at p (n > 0 bytes available), or 0 when the byte at
// p starts none: overlong forms, surrogates and code points above U+10FFFF are invalid.
inline std::size_t validSequence(const unsigned char* p, std::size_t n) {
  unsigned char b = p[0];
  if (b < 0x80) return 1;
  if (b < 0xC2) return 0;
  if (b < 0xE0) return n >= 2 && (p[1] & 0xC0) == 0x80 ? 2 : 0;
  if (b < 0xF0) {
    unsigned char lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
    return n >= 3 && p[1] >= lo && p[1] <= hi && (p[2] & 0xC0) == 0x80 ? 3 : 0;
  }
  if (b < 0xF5) {
    unsigned char lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
    return n >= 4 && p[1] >= lo && p[1] <= hi && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80 ? 4
                                                                                                : 0;
  }
  return 0;
}

// Offset of the first byte that starts no valid sequence, or n.
std::size_t firstInvalid(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    // Source text is mostly ASCII: skip it eight bytes at a time.
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    std::size_t len = validSequence(p + i, n - i);
    if (len == 0) return i;
    i += len;
  }
  return n;
}

// Width of the character whose lead byte is b, in text known to be valid.
inline std::size_t charWidth(unsigned char b) {
  if (b < 0xC0) return 1;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  return 4;
}

}  // namespace

Pattern::Pattern() = default;
Pattern::~Pattern() = default;
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

const std::string& Pattern::source() const {
  return re_->pattern();
}

std::string compilePattern(std::string_view source, Pattern& out) {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingUTF8);
  options.set_longest_match(false);
  options.set_log_errors(false);
  auto re = std::make_unique<RE2>(re2::StringPiece(source.data(), source.size()), options);
  if (!re->ok()) {
    std::string text = "invalid pattern `";
    text.append(source);
    text += "`: ";
    text += re->error();
    const std::string& arg = re->error_arg();
    if (!arg.empty() && re->error().find(arg) == std::string::npos) {
      text += ": `";
      text += arg;
      text += '`';
    }
    return text;
  }
  out.re_ = std::move(re);
  return {};
}

Subject::Subject(std::string_view data) : text_(data) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t n = data.size();
  std::size_t i = firstInvalid(p, n);
  if (i == n) return;
  copy_.reserve(n + n / 8 + 3);
  copy_.append(data.substr(0, i));
  while (i < n) {
    replaced_.push_back(copy_.size());
    copy_.append(kReplacement, 3);
    ++i;
    std::size_t next = i + firstInvalid(p + i, n - i);
    copy_.append(data.substr(i, next - i));
    i = next;
  }
  text_ = copy_;
}

std::size_t inputOffset(const std::vector<std::size_t>& replaced, std::size_t t) {
  auto k = static_cast<std::size_t>(std::lower_bound(replaced.begin(), replaced.end(), t) -
                                    replaced.begin());
  // Inside a U+FFFD put in for one byte (only a byte-wise pattern can end there): that
  // byte counts as reached.
  if (k > 0 && t < replaced[k - 1] + 3) return replaced[k - 1] - 2 * (k - 1) + 1;
  return t - 2 * k;
}

Matcher::Matcher(const Pattern& pattern, const Subject& subject)
    : re_(*pattern.re_), subject_(subject) {}

bool Matcher::next(std::size_t& start, std::size_t& end) {
  const std::string_view text = subject_.text();
  const re2::StringPiece whole(text.data(), text.size());
  const std::size_t n = text.size();
  while (!done_) {
    re2::StringPiece m;
    if (!re_.Match(whole, pos_, n, RE2::UNANCHORED, &m, 1)) break;
    std::size_t s = static_cast<std::size_t>(m.data() - whole.data());
    std::size_t e = s + m.size();
    if (e > s) {
      pos_ = e;
      start = subject_.toInput(s);
      end = subject_.toInput(e);
      // A byte-wise match within the U+FFFD put in for one input byte covers no byte of
      // the input: it is no match there.
      if (start == end) continue;
      prevEnd_ = end;
      return true;
    }
    // An empty match inside a character is an artefact of searching bytes, not a place
    // between characters: step over the byte and do not let it hide the next match.
    bool inside = s < n && (static_cast<unsigned char>(text[s]) & 0xC0) == 0x80;
    if (s >= n)
      done_ = true;
    else
      pos_ = s + (inside ? 1 : charWidth(static_cast<unsigned char>(text[s])));
    if (inside) continue;
    // Compared in input offsets: a byte-wise match may end within a stand-in for a byte.
    std::size_t at = subject_.toInput(s);
    bool counts = at != prevEnd_;
    prevEnd_ = at;
    if (counts) {
      start = end = at;
      return true;
    }
  }
  done_ = true;
  return false;
}

}  // namespace tinct
