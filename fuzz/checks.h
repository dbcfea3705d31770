// What the fuzzers hold tinct to. The regression tests replay every kept input through the
// same functions, so a case found once stays checked the way it was found.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colorunit.h"
#include "config.h"
#include "main.h"
#include "platform/abort.h"
#include "platform/output.h"
#include "platform/regex.h"
#include "tests/capture.h"
#include "tests/paint.h"

namespace tinct::fuzz {

/// A broken property in words, or empty when every property held.
using Finding = std::string;

/// What a failure turns into while a check runs. Not derived from std::exception, so that
/// nothing in tinct could swallow it by catching the usual base.
struct Failure {
  std::string text;
};

inline int failureCount = 0;

[[noreturn]] inline void throwFailure(std::string_view text) {
  ++failureCount;
  throw Failure{std::string(text)};
}

/// Makes failures throw for as long as it lives.
class CatchFailures {
 public:
  CatchFailures() { setPanicHandler(throwFailure); }
  ~CatchFailures() { setPanicHandler(nullptr); }
  CatchFailures(const CatchFailures&) = delete;
  CatchFailures& operator=(const CatchFailures&) = delete;
};

/// The length of the character at p under strict UTF-8, or 1 for a byte that starts none.
/// Written apart from tinct's own decoder, by building the code point and judging it, so
/// that the two cannot share a mistake.
inline std::size_t strictLength(const unsigned char* p, std::size_t n) {
  struct Form {
    unsigned mask, lead;  // the lead byte's fixed bits, and their value
    std::size_t len;      // bytes in the sequence
    std::uint32_t least;  // the smallest code point it may carry
  };
  static constexpr Form kForms[] = {
      {0x80, 0x00, 1, 0}, {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
  for (const Form& f : kForms) {
    if ((p[0] & f.mask) != f.lead) continue;
    if (n < f.len) return 1;
    std::uint32_t cp = p[0] & ~f.mask & 0xFF;
    for (std::size_t i = 1; i < f.len; ++i) {
      if ((p[i] & 0xC0) != 0x80) return 1;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < f.least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 1;
    return f.len;
  }
  return 1;
}

/// starts[i] tells whether offset i, from 0 to the size, is a character boundary of `bytes`.
inline std::vector<bool> characterStarts(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::vector<bool> starts(bytes.size() + 1, false);
  for (std::size_t i = 0; i < bytes.size(); i += strictLength(p + i, bytes.size() - i))
    starts[i] = true;
  starts[bytes.size()] = true;
  return starts;
}

/// Where a check may write a rule file: one path per process, removed at exit.
class ScratchFile {
 public:
  ScratchFile() {
    const char* base = std::getenv("TMPDIR");
    path_ = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tinct-fuzz.XXXXXX";
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) throw std::runtime_error("mkstemp failed for " + path_);
  }
  ~ScratchFile() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& write(std::string_view bytes) {
    if (::ftruncate(fd_, 0) != 0) throw std::runtime_error("ftruncate failed");
    for (std::size_t at = 0; at < bytes.size();) {
      ssize_t n = ::pwrite(fd_, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
      if (n <= 0) throw std::runtime_error("pwrite failed");
      at += static_cast<std::size_t>(n);
    }
    return path_;
  }

 private:
  std::string path_;
  int fd_;
};

/// A rule file either loads into rules that are each a compiled pattern and a palette colour,
/// or ends the run with exactly one report that says something.
inline Finding checkConfig(std::string_view text) {
  static ScratchFile scratch;
  const std::string& path = scratch.write(text);
  CatchFailures catching;
  const int before = failureCount;
  try {
    auto [rules, err] = loadConfig(path);
    if (failureCount != before) return "a failure was reported and the load went on";
    if (!err.empty()) return "the error came back instead of ending the run: " + err;
    for (const regColor& rule : rules.elements) {
      if (!rule.re) return "a rule without a compiled pattern";
      if (rule.clr.index >= kPaletteSize)
        return "a rule colour outside the palette: " + std::to_string(rule.clr.index);
    }
    return {};
  } catch (const Failure& f) {
    if (failureCount != before + 1)
      return std::to_string(failureCount - before) + " failures reported for one rule file";
    if (f.text.empty()) return "an empty failure report";
    return {};
  }
}

/// The most matches one check looks at: enough to pass many restarts, few enough to stay fast.
inline constexpr std::size_t kMatchLimit = 512;

/// The first line is a pattern, the rest the text. A pattern either fails to compile with a
/// reason, or its matches come in order without overlapping, each inside the text, after an
/// empty match a character further on, never empty right where the previous one ended, and
/// on character boundaries unless the pattern reaches into characters with \C.
inline Finding checkMatches(std::string_view input) {
  std::size_t newline = input.find('\n');
  std::string_view source = input.substr(0, newline);
  std::string_view text = newline == std::string_view::npos ? "" : input.substr(newline + 1);
  Pattern re;
  std::string err = compilePattern(source, re);
  if (!err.empty()) return re ? "a pattern that failed to compile is usable: " + err : "";
  if (!re) return "no failure text and no compiled pattern";
  if (re.source() != source) return "the compiled pattern forgot its source";

  const bool byteWise = source.find("\\C") != std::string_view::npos;
  const std::vector<bool> starts = characterStarts(text);
  Subject subject(text);
  Matcher matcher(re, subject);
  std::size_t count = 0, prevStart = 0, prevEnd = 0;
  for (std::size_t s, e; count < kMatchLimit && matcher.next(s, e); ++count) {
    std::string where = " at [" + std::to_string(s) + ", " + std::to_string(e) + ")";
    if (s > e) return "a match that ends before it starts" + where;
    if (e > text.size()) return "a match beyond the text" + where;
    if (count > 0) {
      if (s < prevEnd) return "a match before the end of the previous one" + where;
      if (prevStart == prevEnd && s <= prevStart) return "no progress after an empty match" + where;
      if (s == e && s == prevEnd)
        return "an empty match right where the previous one ended" + where;
    }
    if (!byteWise && (!starts[s] || !starts[e])) return "a match inside a character" + where;
    prevStart = s;
    prevEnd = e;
  }
  if (count < kMatchLimit) {
    std::size_t s = 0, e = 0;
    if (matcher.next(s, e)) return "a finished matcher found another match";
  }
  return {};
}

/// The first byte sets how far a stretch reaches and how far the caller's need moves on each
/// time it hears there is no match yet; the first line after it is a pattern, the rest the
/// text. Searched a stretch at a time, the pattern's matches are exactly those of searching
/// the whole rest of the text each time; a "none yet" is never followed by a match that
/// starts before what the caller asked for; and every match keeps to the reach read off the
/// pattern: no longer than its bound, no more newlines, at the text's start where it must be.
inline Finding checkStretches(std::string_view input) {
  if (input.empty()) return {};
  const auto knobs = static_cast<unsigned char>(input[0]);
  input.remove_prefix(1);
  const std::size_t stretch = knobs & 0x0F, step = 1 + (knobs >> 4);
  const std::size_t newline = input.find('\n');
  const std::string_view source = input.substr(0, newline);
  const std::string_view text = newline == std::string_view::npos ? "" : input.substr(newline + 1);
  Pattern re;
  if (!compilePattern(source, re).empty()) return {};
  const Reach& reach = re.reach();
  Subject subject(text);

  std::vector<std::pair<std::size_t, std::size_t>> whole, stretched;
  Matcher all(re, subject, kSearchStretch, false);
  for (std::size_t s, e; whole.size() < kMatchLimit && all.next(s, e);) whole.emplace_back(s, e);
  for (const auto& [s, e] : whole) {
    const std::string where = " at [" + std::to_string(s) + ", " + std::to_string(e) + ")";
    if (e - s > reach.longest)
      return "a match longer than the bound of " + std::to_string(reach.longest) + where;
    std::size_t newlines = 0;
    for (std::size_t i = s; i < e; ++i) newlines += text[i] == '\n';
    if (newlines > reach.newlines)
      return "a match with more newlines than the bound of " + std::to_string(reach.newlines) +
             where;
    if (reach.startOnly && s != 0) return "a match away from the start" + where;
  }

  Matcher part(re, subject, stretch);
  std::size_t before = step, promised = 0;
  while (stretched.size() < kMatchLimit) {
    std::size_t s = 0, e = 0;
    if (part.next(s, e, before)) {
      if (s < promised)
        return "a match at " + std::to_string(s) + " after none was said to start before " +
               std::to_string(promised);
      stretched.emplace_back(s, e);
      continue;
    }
    if (part.finished()) break;
    if (before > text.size()) return "no match yet, though the caller asked past the text";
    promised = before;
    before += step;
  }
  if (stretched != whole) {
    std::size_t k = 0;
    while (k < whole.size() && k < stretched.size() && whole[k] == stretched[k]) ++k;
    auto show = [](const auto& list, std::size_t k) {
      return k < list.size()
                 ? "[" + std::to_string(list[k].first) + ", " + std::to_string(list[k].second) + ")"
                 : std::string("none");
    };
    return "a stretch at a time, match " + std::to_string(k) + " is " + show(stretched, k) +
           ", not " + show(whole, k);
  }
  return {};
}

/// Runs `body` against an Output of `capacity` bytes; the bytes it wrote.
template <typename Body>
std::string rendered(std::size_t capacity, Body body) {
  return test::capture(body, capacity);
}

/// How the character at p (n bytes left) is written: a strict sequence as it stands, a byte
/// of none as the character with its code point; its length in the input goes to `len`.
inline std::string writtenCharacter(const unsigned char* p, std::size_t n, std::size_t& len) {
  len = strictLength(p, n);
  if (len > 1 || p[0] < 0x80) return std::string(reinterpret_cast<const char*>(p), len);
  return {static_cast<char>(0xC0 | (p[0] >> 6)), static_cast<char>(0x80 | (p[0] & 0x3F))};
}

/// One letter per palette colour, in palette order (A for GRAY, N for NONE): how tests
/// write each character's colour under it.
inline constexpr std::string_view kColourLetters = "KRGYBMCWAON";
static_assert(kColourLetters.size() == kPaletteSize);

/// One frame of coloured output: the palette colour of its opening and the character.
struct Frame {
  std::uint8_t colour;
  std::string_view character;
};

/// Reads coloured output back frame by frame: ESC "[" codes "m", one character, ESC "[0m".
/// The character is read as one strict UTF-8 sequence right after the opening, not found by
/// looking for the next escape, since an input byte may be ESC. Returns what is wrong with
/// the output (an opening of no palette colour, a byte that is no character, a missing
/// reset), empty when it is frames and nothing else; `frames` gets those read before that.
inline Finding readFrames(std::string_view out, std::vector<Frame>& frames) {
  frames.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(out.data());
  for (std::size_t at = 0; at < out.size();) {
    const std::string where = " at output byte " + std::to_string(at);
    std::size_t m = at + 2;
    while (m < out.size() && ((out[m] >= '0' && out[m] <= '9') || out[m] == ';')) ++m;
    if (out.substr(at, 2) != "\x1b[" || m >= out.size() || out[m] != 'm')
      return "no opening" + where;
    const std::string_view open = out.substr(at, m + 1 - at);
    std::size_t colour = 0;
    while (colour < kPaletteSize && possibleColors[colour].style.open() != open) ++colour;
    if (colour == kPaletteSize) return "an opening of no palette colour" + where;
    at = m + 1;
    if (at >= out.size()) return "no character" + where;
    const std::size_t len = strictLength(bytes + at, out.size() - at);
    if (len == 1 && bytes[at] >= 0x80) return "a byte that is no character" + where;
    frames.push_back({static_cast<std::uint8_t>(colour), out.substr(at, len)});
    at += len;
    if (out.substr(at, kReset.size()) != kReset) return "no reset" + where;
    at += kReset.size();
  }
  return {};
}

/// Undoes what printing units writes: per character the frame of the colour of its first
/// byte, or the bare character with colour off.
inline Finding readBack(std::string_view out, std::string_view text, const Units& units,
                        bool colorOn) {
  std::vector<Frame> frames;
  if (colorOn) {
    if (Finding f = readFrames(out, frames); !f.empty()) return f;
  }
  std::size_t at = 0, k = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0, len = 0; i < text.size(); i += len) {
    const std::string where = " for the character at " + std::to_string(i);
    const std::string ch = writtenCharacter(data + i, text.size() - i, len);
    if (!colorOn) {
      if (out.substr(at, ch.size()) != ch) return "not the character of the input" + where;
      at += ch.size();
      continue;
    }
    if (k == frames.size()) return "no frame" + where;
    if (frames[k].character != ch) return "not the character of the input" + where;
    if (frames[k].colour != units.colors[i - units.begin].index)
      return "the frame of another colour" + where;
    ++k;
  }
  if (!colorOn && at != out.size())
    return std::to_string(out.size() - at) + " bytes past the last unit";
  if (colorOn && k != frames.size())
    return std::to_string(frames.size() - k) + " frames past the last unit";
  return {};
}

/// A few rules and a text taken from one input:
///   [capacity byte] [window byte] [rule count byte], then per rule [colour byte] [pattern
///   up to '\n'], and the rest is the text. Missing parts count as empty.
struct PassCase {
  std::size_t capacity = 2 * kUnitRoom;
  std::size_t window = 1;
  bool colorOn = true;      // for the pass that paints and prints window by window
  std::size_t stretch = 0;  // how far the rules searched a stretch at a time read ahead
  std::vector<std::pair<std::string, std::uint8_t>> rules;  // pattern, palette index
  std::string text;
};

inline constexpr std::size_t kMaxRules = 4;

inline PassCase splitPassInput(std::string_view input) {
  PassCase c;
  auto take = [&input]() -> unsigned {
    if (input.empty()) return 0;
    auto b = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    return b;
  };
  // From the least the printer takes, two frames' room, up by steps that put the buffer's
  // end at every offset within a frame.
  c.capacity = 2 * kUnitRoom + 7 * std::size_t{take()};
  // Windows far smaller than the real one, so that matches often reach across them.
  unsigned w = take();
  c.window = 1 + (w & 0x7F);
  c.colorOn = (w & 0x80) == 0;
  // Far shorter stretches than the real ones, so that the texts here need many.
  c.stretch = w % 5;
  std::size_t count = take() % (kMaxRules + 1);
  for (std::size_t r = 0; r < count; ++r) {
    auto clr = static_cast<std::uint8_t>(take() % kPaletteSize);
    std::size_t newline = input.find('\n');
    c.rules.emplace_back(std::string(input.substr(0, newline)), clr);
    input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
  }
  c.text = std::string(input);
  return c;
}

/// The rules of `c` that compile, first at the bottom; each pass takes its own stack.
inline Stack<regColor> compileRules(const PassCase& c) {
  auto rules = NewStack<regColor>(c.rules.size());
  for (const auto& [source, clr] : c.rules) {
    regColor rule;
    if (!compilePattern(source, rule.re).empty()) continue;
    rule.clr = newColorMust(possibleColors[clr].name);
    rules.Push(std::move(rule));
  }
  return rules;
}

/// The whole pass on one input: each byte ends in the colour of the first-listed rule with a
/// match over it, or NONE; every colour is in the palette; the printed output, with and
/// without colour, reads back to the input bytes in their colours; and painting and printing
/// window by window gives the same colours and the same bytes as doing each whole.
inline Finding checkPass(std::string_view input) {
  PassCase c = splitPassInput(input);
  CatchFailures catching;
  try {
    auto rules = compileRules(c);

    // The expected colours, worked out apart from the pass: plain searches, rules in file
    // order, each byte taken by the first rule whose match covers it.
    const std::vector<color> expected = test::paintReference(rules, c.text);

    Units units = test::paintWhole(rules, c.text);
    if (units.begin != 0 || units.colors.size() != c.text.size())
      return "painting changed the window";
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      if (units.colors[i].index >= kPaletteSize)
        return "unit " + std::to_string(i) + " has colour " +
               std::to_string(units.colors[i].index) + ", outside the palette";
      if (units.colors[i] != expected[i])
        return "unit " + std::to_string(i) + " is " + std::string(units.colors[i].name()) +
               ", not " + std::string(expected[i].name());
    }

    std::string printed[2];  // colour off, colour on
    for (bool colorOn : {false, true}) {
      std::string& out = printed[colorOn];
      out = rendered(c.capacity, [&](Output& o) { printUnits(o, c.text, units, colorOn); });
      if (Finding f = readBack(out, c.text, units, colorOn); !f.empty())
        return (colorOn ? "colour on: " : "colour off: ") + f;
    }
    std::string bare = rendered(c.capacity, [&](Output& o) {
      CharacterStream stream(o);
      stream.write(c.text);
      stream.finish();
    });
    if (Finding f = readBack(bare, c.text, units, false); !f.empty())
      return "bare characters: " + f;

    auto again = compileRules(c);
    std::size_t reached = 0;
    std::string streamed = rendered(c.capacity, [&](Output& o) {
      paintAndPrint(
          again, c.text, o, c.colorOn, c.window,
          [&](std::size_t end) {
            if (end <= reached || end > c.text.size())
              throw Failure{"a window that does not advance"};
            reached = end;
          },
          c.stretch);
    });
    if (reached != c.text.size() && !c.text.empty())
      return "window by window, the pass stopped at " + std::to_string(reached);
    const std::string& whole = printed[c.colorOn];
    if (streamed != whole) {
      std::size_t at = 0;
      while (at < streamed.size() && at < whole.size() && streamed[at] == whole[at]) ++at;
      return "window by window, the output differs from byte " + std::to_string(at) + " of " +
             std::to_string(whole.size());
    }
    return {};
  } catch (const Failure& f) {
    return "the pass ended the run: " + f.text;
  }
}

/// The fuzzers' verdict: a finding ends the process, which is how libFuzzer learns of it.
inline void mustHold(const Finding& finding) {
  if (finding.empty()) return;
  std::fprintf(stderr, "finding: %s\n", finding.c_str());
  std::abort();
}

}  // namespace tinct::fuzz
