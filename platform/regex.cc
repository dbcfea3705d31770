#include "platform/regex.h"

#include <re2/re2.h>
#include <re2/set.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TINCT_LEADS_AVX2 1
#endif

#include <algorithm>
#include <chrono>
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
  out.reach_ = reachOf(source);
  return {};
}

namespace {

// The options of a set of patterns asked together: each pattern's own, within the set's
// memory.
RE2::Options setOptions() {
  RE2::Options options = patternOptions();
  options.set_max_mem(static_cast<std::int64_t>(kMatchSetMemory));
  return options;
}

// Adds every pattern to `set` and compiles it; false when they do not fit in its memory.
bool compileSet(RE2::Set& set, const std::vector<const Pattern*>& patterns) {
  for (const Pattern* p : patterns)
    if (set.Add(p->source(), nullptr) < 0) return false;
  return set.Compile();
}

}  // namespace

std::vector<bool> haveMatches(const std::vector<const Pattern*>& patterns, const Subject& subject) {
  std::vector<bool> found(patterns.size(), true);
  if (patterns.empty()) return found;
  // Asked in one set while it fits in its memory, else in two halves, each a pass of its
  // own: many rules cost one pass where they can, never a pass each but for the ones
  // that fit in no set.
  auto halves = [&] {
    if (patterns.size() == 1) return found;
    const auto mid = patterns.begin() + static_cast<std::ptrdiff_t>(patterns.size() / 2);
    std::vector<bool> first = haveMatches({patterns.begin(), mid}, subject);
    const std::vector<bool> second = haveMatches({mid, patterns.end()}, subject);
    first.insert(first.end(), second.begin(), second.end());
    return first;
  };
  RE2::Set set(setOptions(), RE2::UNANCHORED);
  if (!compileSet(set, patterns)) return halves();
  const std::string_view text = subject.text();
  std::vector<int> matched;
  RE2::Set::ErrorInfo info{};
  if (!set.Match(re2::StringPiece(text.data(), text.size()), &matched, &info)) {
    if (info.kind != RE2::Set::kNoError) return halves();
  }
  found.assign(patterns.size(), false);
  for (int i : matched) found[static_cast<std::size_t>(i)] = true;
  return found;
}

struct StretchSet::Engine {
  explicit Engine(const RE2::Options& options) : set(options, RE2::UNANCHORED) {}
  RE2::Set set;
  std::vector<int> matched;
};

StretchSet::StretchSet(const std::vector<Matcher*>& matchers,
                       const std::vector<const Pattern*>& patterns, const Subject& subject,
                       std::size_t stretch)
    : matchers_(matchers), out_(matchers.size(), false), subject_(subject), stretch_(stretch) {
  auto engine = std::make_unique<Engine>(setOptions());
  if (compileSet(engine->set, patterns)) set_ = std::move(engine);
}

StretchSet::~StretchSet() = default;

void StretchSet::cover(std::size_t before) {
  const std::string_view text = subject_.text();
  const std::size_t n = text.size();
  while (set_ != nullptr && from_ < n && subject_.toInput(from_) < before) {
    const std::size_t want = from_ + stretch_;
    // Each rule's own stretch for starts up to `want`; the scan reads them all, and one
    // byte before, so that a boundary or a line start at the first byte sees its context.
    // A rule whose stretch would reach the text's end (a long last line) searches the rest
    // on its own, and the scan goes on for the others.
    std::vector<std::size_t> last(matchers_.size(), n);
    std::size_t end = want, left = 0;
    for (std::size_t k = 0; k < matchers_.size(); ++k) {
      std::size_t stop = n;
      if (!out_[k] && !matchers_[k]->stretchFrom(want, last[k], stop)) out_[k] = true;
      if (out_[k]) continue;
      end = std::max(end, stop);
      ++left;
    }
    if (left == 0) {
      set_.reset();
      return;
    }
    const std::size_t begin = from_ > 0 ? from_ - 1 : 0;
    RE2::Set::ErrorInfo info{};
    set_->matched.clear();
    const bool any =
        set_->set.Match(re2::StringPiece(text.data() + begin, end - begin), &set_->matched, &info);
    if (!any && info.kind != RE2::Set::kNoError) {
      set_.reset();  // out of memory: the rules search on their own
      return;
    }
    std::vector<bool> found(matchers_.size(), false);
    for (int i : set_->matched) found[static_cast<std::size_t>(i)] = true;
    // A rule with no match in the scanned text has none starting from `from_` to its
    // `last`: every way through from there lies within the scan.
    for (std::size_t k = 0; k < matchers_.size(); ++k)
      if (!found[k] && !out_[k]) matchers_[k]->skip(from_, last[k]);
    from_ = want + 1;
  }
}

bool Matcher::matchesWithin(std::size_t limit) const {
  if (done_) return false;
  const std::string_view text = subject_.text();
  const std::size_t end = limit < text.size() - pos_ ? pos_ + limit : text.size();
  return re_.Match(re2::StringPiece(text.data(), text.size()), pos_, end, RE2::UNANCHORED, nullptr,
                   0);
}

Matcher::Matcher(const Pattern& pattern, const Subject& subject, std::size_t stretch, bool byLeads)
    : re_(*pattern.re_), reach_(pattern.reach_), subject_(subject), stretch_(stretch) {
  canPass_ = subject.isInput() && !reach_.startOnly &&
             (!reach_.bytes.all() || !reach_.beforeNewline.all());
  const std::bitset<256> leads = reach_.leadFree | reach_.leadAtBoundary;
  const bool asciiLeads = (leads >> 0x80).none();
  const bool known = reach_.nonEmpty && !reach_.startOnly;
  // The engine skips to a single first byte itself, and firstLead to two or three.
  skipsAhead_ = known && asciiLeads && leads.count() >= 1 && leads.count() <= 3;
  if (!byLeads || !known) return;
  // Where every match is a lead, a run and a byte that ends it, the places are found from
  // the ends, when those are the rarer in the text's first stretch: a line's first byte
  // after its indentation, say, rather than every newline.
  if (reach_.leadRun) {
    const std::string_view sample = subject.text().substr(0, kSearchStretch);
    std::size_t leadsSeen = 0, endsSeen = 0;
    for (const char c : sample) {
      const auto b = static_cast<unsigned char>(c);
      leadsSeen += reach_.runLead[b] && leads[b];
      endsSeen += reach_.runEnd[b];
    }
    runs_ = endsSeen < leadsSeen;
  }
  // Only ASCII leads: every ASCII byte starts a character, so a place skipped to is always
  // one where the search of the whole text could find a match start.
  // A single lead the engine finds itself, faster, by a scan for that byte.
  if (!runs_ && (leads.count() < 2 || !asciiLeads)) return;
  for (unsigned b = 0; b < 0x80; ++b) {
    if (runs_ && !reach_.runLead[b]) continue;
    leadKind_[b] = reach_.leadFree[b] ? 1 : reach_.leadAtBoundary[b] ? 2 : 0;
  }
  // The bytes looked for by nibbles, for a lookup of 32 bytes at once: bit h of
  // leadLow_[l] says whether the byte 0xhl is one.
  for (unsigned b = 0; b < 0x80; ++b)
    if (runs_ ? reach_.runEnd[b] : leadKind_[b] != 0)
      leadLow_[b & 0x0F] |= static_cast<std::uint8_t>(1u << (b >> 4));
  skipsAhead_ = skipsAhead_ || runs_;
  leads_ = true;
}

namespace {

// A clock for what tries cost: the processor's cycle counter where there is one, else
// nanoseconds; and what the engine's scan of a byte takes in it, here.
#if defined(TINCT_LEADS_AVX2)
inline std::uint64_t ticks() {
  return __rdtsc();
}
constexpr std::uint64_t kTicksPerByte = 4;
#else
inline std::uint64_t ticks() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}
constexpr std::uint64_t kTicksPerByte = 1;
#endif
constexpr std::uint64_t kTriesSlack = 375 * kTicksPerByte;

}  // namespace

Matcher::Lead Matcher::toLead(std::size_t last, std::size_t stop, std::size_t& s, std::size_t& e) {
  const std::string_view text = subject_.text();
  const re2::StringPiece whole(text.data(), text.size());
  // Each place that fails costs a call and the bytes its search read, however far that
  // was, which no count of bytes here can tell; the search of the text from there would
  // read them too. So places are tried while they mostly succeed or lie far apart, and
  // within a search only while the time they took stays within what the engine's scan of
  // the text they carried the search past would have: whatever they read, they cost about
  // what they spare. Then the search of the text takes over.
  const std::size_t from = pos_;
  const std::uint64_t began = ticks();
  for (int tries = 0;; ++tries) {
    const std::size_t lead = firstLead(pos_, last);
    if (lead == kAnywhere) return Lead::None;
    if (tries > 0) leadGap_ += lead - pos_;
    pos_ = lead;
    if (tries > 0 && ticks() - began > kTicksPerByte * (pos_ - from) + kTriesSlack)
      return Lead::Search;
    if (2 * leadHits_ + 4 < leadMisses_ && leadGap_ < 64 * leadMisses_) {
      if (++leadSkipped_ < 64) return Lead::Search;
      leadHits_ = leadMisses_ = leadSkipped_ = 0;  // try again from time to time
      leadGap_ = 0;
    }
    re2::StringPiece m;
    if (re_.Match(whole, pos_, stop, RE2::ANCHOR_START, &m, 1)) {
      ++leadHits_;
      s = pos_;
      e = s + m.size();
      return Lead::Found;
    }
    ++leadMisses_;
    // No match starts at an ASCII byte that failed, so the next character is next.
    if (pos_ == last) {
      pos_ = last + 1;
      return Lead::None;
    }
    ++pos_;
  }
}

namespace {

#if defined(TINCT_LEADS_AVX2)
// Offsets of the bytes in t[i, i + 32) that `low` marks, as bits: each byte's low nibble
// picks a row of bits, its high nibble one bit of it (none from 8 up, bytes of no lead).
__attribute__((target("avx2"))) std::uint32_t leadBits(const unsigned char* t,
                                                       const std::uint8_t (&low)[16]) {
  const __m256i lo =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low)));
  const __m256i hi = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4,
                                      8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t));
  const __m256i l = _mm256_shuffle_epi8(lo, _mm256_and_si256(v, nibble));
  const __m256i h = _mm256_shuffle_epi8(hi, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
  const __m256i none = _mm256_cmpeq_epi8(_mm256_and_si256(l, h), _mm256_setzero_si256());
  return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(none));
}

const bool kHaveAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

// The first offset from i up to `end` (not included) whose byte `low` marks (by nibbles, as
// above: ASCII only) and that `accept` takes, its answer, or kAnywhere: 32 bytes at a time
// where the processor has the vectors.
template <typename Accept>
std::size_t firstMarked(const unsigned char* t, std::size_t i, std::size_t end,
                        const std::uint8_t (&low)[16], Accept accept) {
#if defined(TINCT_LEADS_AVX2)
  if (kHaveAvx2) {
    for (; i + 32 <= end; i += 32) {
      for (std::uint32_t bits = leadBits(t + i, low); bits != 0; bits &= bits - 1) {
        const std::size_t found = accept(i + static_cast<std::size_t>(__builtin_ctz(bits)));
        if (found != Matcher::kAnywhere) return found;
      }
    }
  }
#endif
  for (; i < end; ++i) {
    if (t[i] >= 0x80 || ((low[t[i] & 0x0F] >> (t[i] >> 4)) & 1) == 0) continue;
    const std::size_t found = accept(i);
    if (found != Matcher::kAnywhere) return found;
  }
  return Matcher::kAnywhere;
}

}  // namespace

bool Matcher::leadsAt(const unsigned char* t, std::size_t p) const {
  return leadKind_[t[p]] == 1 ||
         (leadKind_[t[p]] == 2 && isWordByte(t[p]) != (p > 0 && isWordByte(t[p - 1])));
}

std::size_t Matcher::firstLead(std::size_t from, std::size_t last) const {
  if (runs_) return firstRun(from, last);
  const std::string_view text = subject_.text();
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  if (text.empty()) return kAnywhere;
  const std::size_t end = std::min(last, text.size() - 1) + 1;  // one past the last place
  return firstMarked(t, from, end, leadLow_,
                     [&](std::size_t at) { return leadsAt(t, at) ? at : kAnywhere; });
}

std::size_t Matcher::firstRun(std::size_t from, std::size_t last) const {
  const std::string_view text = subject_.text();
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  if (n == 0 || from > last || from >= n - 1) return kAnywhere;
  // The lead of the run that ends right before `q`, where it lies at or after `from` and
  // may start a match. No byte of a run may lead or end one, so the run is this one alone:
  // each byte looked back at here belongs to the run before one end, and is read once.
  auto leadBefore = [&](std::size_t q) {
    std::size_t k = q;
    while (k > from && reach_.run[t[k - 1]]) --k;
    return k > from && leadsAt(t, k - 1) ? k - 1 : kAnywhere;
  };
  // A match that starts by `last` has its run's end at `last + 1` at the latest, or a run
  // that goes on past it, looked at last.
  const std::size_t ends = std::min(last + 1, n - 1);
  const std::size_t p = firstMarked(t, from + 1, ends + 1, leadLow_, leadBefore);
  if (p != kAnywhere || ends != last + 1 || !reach_.run[t[ends]]) return p;
  const std::size_t past = leadBefore(ends + 1);
  return past <= last ? past : kAnywhere;
}

bool Matcher::stretchFrom(std::size_t want, std::size_t& last, std::size_t& stop) {
  const std::string_view text = subject_.text();
  const std::size_t n = text.size();
  if (want >= n) return false;
  last = stop = n;
  if (reach_.longest != Reach::kUnbounded && reach_.longest < n - want) {
    last = want;
    stop = want + reach_.longest + 1;
  }
  // Too few newlines from an earlier `want` on are too few from any later one: a long last
  // line is read for them once, not at every search.
  if (stop == n && want >= openFrom_) return false;
  if (reach_.newlines != Reach::kUnbounded) {
    // A way through that may take k newlines ends, from any start up to the first newline
    // at or after `want`, at the (k+1)-th newline from there at the latest.
    std::size_t at = want, first = n;
    for (std::size_t k = 0; k <= reach_.newlines && at < stop; ++k) {
      const void* nl = std::memchr(text.data() + at, '\n', stop - at);
      if (nl == nullptr) break;
      at = static_cast<std::size_t>(static_cast<const char*>(nl) - text.data());
      if (k == 0) first = at;
      if (k == reach_.newlines) {
        last = first;
        stop = at + 1;
      }
      ++at;
    }
  }
  if (stop == n) openFrom_ = std::min(openFrom_, want);
  return stop < n;
}

void Matcher::skip(std::size_t from, std::size_t last) {
  if (pos_ >= from && pos_ <= last) pos_ = last + 1;
}

void Matcher::passCovered(std::size_t to) {
  const std::string_view text = subject_.text();
  const std::size_t n = text.size();
  to = std::min(to, n);
  if (done_ || reach_.startOnly || to <= pos_) return;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  // Boundaries are looked at from `to` down, so the first that splits is the last one; the
  // text's end splits every match.
  const bool known = unsplitFrom_ <= pos_ && unsplitTo_ > pos_;
  const std::size_t low = known ? std::min(unsplitTo_, to) : pos_;
  const std::size_t clean = known ? std::max(unsplitTo_, to) : to;
  for (std::size_t x = to; x > low; --x) {
    if (x == n || reach_.splits(t[x - 1], t[x])) {
      pos_ = x;
      break;
    }
  }
  unsplitFrom_ = pos_;
  unsplitTo_ = clean;
}

bool Matcher::search(std::size_t before, std::size_t& s, std::size_t& e) {
  const std::string_view text = subject_.text();
  const re2::StringPiece whole(text.data(), text.size());
  const std::size_t n = text.size();
  re2::StringPiece m;
  auto found = [&] {
    s = static_cast<std::size_t>(m.data() - whole.data());
    e = s + m.size();
    return true;
  };
  if (reach_.startOnly) {
    // No match starts past the text's first byte, so one search decides.
    done_ = pos_ > 0 || !re_.Match(whole, 0, n, RE2::ANCHOR_START, &m, 1);
    return !done_ && found();
  }
  // Not `startOnly` here, so a pattern nearby is one with a bound on its newlines or length.
  while (reach_.nearby() && before != kAnywhere) {
    // Every match from here on starts at or after pos_, in the input at or after what
    // pos_ maps to.
    if (subject_.toInput(pos_) >= before) return false;
    // The stretch [pos_, stop) is searched; a match found there is the whole search's when
    // it starts at or before `last`, since every way through the pattern from there ends
    // before `stop`, its assertions too looking at no byte past the stretch.
    // The stretch holds for any start from pos_ to its `last`: the one worked out before
    // serves again while it still reaches as far as the caller needs.
    if (last_ == kAnywhere || pos_ > last_ || last_ < std::min(before, n)) {
      const std::size_t want = std::max(pos_, std::min(before, n)) + stretch_;
      if (!stretchFrom(want, last_, stop_)) {
        last_ = kAnywhere;
        break;
      }
    }
    // No match starts before the first place one can start at, or before `last` when
    // there is none up to it.
    const Lead lead = leads_ ? toLead(last_, stop_, s, e) : Lead::Search;
    if (lead == Lead::Found) return true;
    if (lead == Lead::Search && re_.Match(whole, pos_, stop_, RE2::UNANCHORED, &m, 1) &&
        static_cast<std::size_t>(m.data() - whole.data()) <= last_)
      return found();
    // None starts in [pos_, last]: from just after it, the whole search finds the same.
    pos_ = last_ + 1;
  }
  if (leads_ && pos_ < n) {
    const Lead lead = toLead(n - 1, n, s, e);
    if (lead == Lead::Found) return true;
    if (lead == Lead::None) {
      done_ = true;
      return false;
    }
  }
  if (!re_.Match(whole, pos_, n, RE2::UNANCHORED, &m, 1)) {
    done_ = true;
    return false;
  }
  return found();
}

bool Matcher::next(std::size_t& start, std::size_t& end, std::size_t before) {
  const std::string_view text = subject_.text();
  const std::size_t n = text.size();
  while (!done_) {
    std::size_t s = 0, e = 0;
    if (!search(before, s, e)) {
      if (!done_) return false;  // none before `before`; the rest is still to be found
      break;
    }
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
