#include "platform/regex.h"

#include <re2/re2.h>
#include <re2/set.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/abort.h"
#include "tunables.h"
#include "utf8.h"

namespace tinct {
namespace {

// How every pattern is read: UTF-8, leftmost-first, nothing logged.
RE2::Options patternOptions() {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingUTF8);
  options.set_longest_match(false);
  options.set_log_errors(false);
  return options;
}

std::string quoted(std::string_view piece) {
  std::string shown = "`";
  shown += shortenedForReport(piece, "`");
  return shown;
}

}  // namespace

Pattern::Pattern() = default;
Pattern::~Pattern() = default;
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

const std::string& Pattern::source() const {
  return re_->pattern();
}

std::size_t Pattern::programSize() const {
  return static_cast<std::size_t>(std::max(re_->ProgramSize(), 0));
}

std::size_t defaultPatternMemory() {
  return static_cast<std::size_t>(RE2::Options().max_mem());
}

std::string compilePattern(std::string_view source, Pattern& out, std::size_t memory) {
  RE2::Options options = patternOptions();
  // Whether a program fits depends on nothing but its size, so a pattern that fits in no
  // bound up to the default fits in none: the default's own failure is then the report.
  // Nothing fits in much less than a kilobyte, and a bound of a byte or two reads, for one
  // of the two programs the engine builds, as no bound at all.
  constexpr std::size_t kLeast = 4096;
  const auto full = static_cast<std::size_t>(options.max_mem());
  std::size_t bound = std::clamp<std::size_t>(memory, kLeast, full);
  std::unique_ptr<RE2> re;
  for (;;) {
    options.set_max_mem(static_cast<std::int64_t>(bound));
    re = std::make_unique<RE2>(re2::StringPiece(source.data(), source.size()), options);
    if (re->error_code() != RE2::ErrorPatternTooLarge || bound == full) break;
    bound = std::min(full, 2 * bound);
  }
  if (!re->ok()) {
    std::string text = "invalid pattern ";
    text += quoted(source);
    text += ": ";
    const std::string& error = re->error();
    const std::string& arg = re->error_arg();
    const std::size_t at = arg.empty() ? std::string::npos : error.find(arg);
    if (at == std::string::npos) {
      text += error;
      if (!arg.empty()) {
        text += ": ";
        text += quoted(arg);
      }
    } else {
      text.append(error, 0, at);
      text += shortenedForReport(arg);
      text.append(error, at + arg.size());
    }
    return text;
  }
  out.re_ = std::move(re);
  return {};
}

std::vector<bool> haveMatches(const std::vector<const Pattern*>& patterns, const Subject& subject) {
  std::vector<bool> found(patterns.size(), true);
  RE2::Options options = patternOptions();
  options.set_max_mem(static_cast<std::int64_t>(kMatchSetMemory));
  RE2::Set set(options, RE2::UNANCHORED);
  for (const Pattern* p : patterns) {
    if (set.Add(p->re_->pattern(), nullptr) < 0) return found;
  }
  if (!set.Compile()) return found;
  const std::string_view text = subject.text();
  std::vector<int> matched;
  RE2::Set::ErrorInfo info{};
  if (!set.Match(re2::StringPiece(text.data(), text.size()), &matched, &info)) {
    if (info.kind != RE2::Set::kNoError) return found;
  }
  found.assign(patterns.size(), false);
  for (int i : matched) found[static_cast<std::size_t>(i)] = true;
  return found;
}

bool Matcher::matchesWithin(std::size_t limit) const {
  if (done_) return false;
  const std::string_view text = subject_.text();
  const std::size_t end = limit < text.size() - pos_ ? pos_ + limit : text.size();
  return re_.Match(re2::StringPiece(text.data(), text.size()), pos_, end, RE2::UNANCHORED, nullptr,
                   0);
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
    bool inside = s < n && utf8::isContinuation(static_cast<unsigned char>(text[s]));
    if (s >= n)
      done_ = true;
    else
      // Within the text even where a mapped input changed since it was checked.
      pos_ = std::min(n, s + (inside ? 1 : utf8::leadWidth(static_cast<unsigned char>(text[s]))));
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
